#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI SoundFont, played
// to PulseAudio (or PipeWire), a running JACK server, or ALSA.

#include <memory>

#include "platform/midi/midi_device.h"

namespace platform {

std::unique_ptr<MidiDevice> makeSynthOutput();

}  // namespace platform
