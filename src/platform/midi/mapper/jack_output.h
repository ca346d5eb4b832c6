#pragma once
// External MIDI through a JACK server that already runs (none is started).
// Each event keeps its own place in time: it is stamped with the frame at
// which it was sent, one period later, so the spacing of the notes survives
// any period size. After a second without a message the client rests
// (inactive, so the server no longer wakes it every period) until the next
// message, which finds its connections restored.

#include <memory>

#include "platform/midi/midi_device.h"

namespace platform {

std::unique_ptr<MidiDevice> makeJackOutput();

// Whether a JACK server answers, without starting one.
bool jackServerRuns();

}  // namespace platform
