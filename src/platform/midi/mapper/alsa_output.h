#pragma once
// External MIDI through the ALSA sequencer (RtMidi).

#include <memory>

#include "platform/midi/midi_device.h"

namespace platform {

std::unique_ptr<MidiDevice> makeAlsaOutput();

}  // namespace platform
