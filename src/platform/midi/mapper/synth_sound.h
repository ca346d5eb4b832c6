#pragma once
// How the built-in synthesizer sounds, alike when it plays and when a tune is
// rendered to a file: its SoundFont and its effects. Its gain at full volume
// is in synth_gain.h.

#include <fluidsynth.h>

#include <cstdint>
#include <string>

namespace platform {

// The first General MIDI SoundFont installed; empty when there is none.
std::string firstSoundFont();
void setSynthEffects(fluid_settings_t* settings);

// What FluidSynth takes of memory with that SoundFont loaded: FluidSynth
// (and GLib, and libinstpatch) crash or abort when an allocation fails,
// so a synthesizer is not made without this room (process_limits.h).
std::uint64_t synthMemory(const std::string& soundFont);

}  // namespace platform
