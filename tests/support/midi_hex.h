#pragma once
// Recorded MIDI messages as hex strings such as "90 41 7F", for comparing
// with the bytes a test expects.

#include <string>
#include <vector>

#include "platform/midi/midi_recorder.h"

namespace testing_support {

std::vector<std::string> hexMessages(const platform::MidiRecorder& recorder);

}  // namespace testing_support
