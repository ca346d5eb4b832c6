#pragma once
// The sound libraries print their troubles on stderr; a program that simply
// plays without MIDI must not.

namespace platform {

void silenceSoundLibraries();  // ALSA, JACK and FluidSynth, once for all

}  // namespace platform
