/*
 * Keeps in memory what the program does to its MIDI output, so that a test can compare messages,
 * times and counts afterwards.
 */
#include "platform/midi/midi_recorder.h"

#include "platform/clock.h"

namespace platform {

bool MidiRecorder::open() {
  if (failOpen_) return false;
  open_ = true;
  ++opens_;
  return true;
}

bool MidiRecorder::setVolume(std::uint16_t left, std::uint16_t right) {
  volume_ = std::uint32_t(left) | (std::uint32_t(right) << 16);
  return true;
}

void MidiRecorder::send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) {
  // Both times drop the part below a millisecond: 1999 microseconds are kept as 1.
  messages_.push_back({std::vector<std::uint8_t>(bytes, bytes + count), std::uint32_t(atMicros / 1000),
                       std::uint32_t(runningClockMicros() / 1000)});
}

void MidiRecorder::close() {
  open_ = false;
  ++closes_;
}

void MidiRecorder::reset() {
  *this = MidiRecorder{};
}

void useMidiRecorder(MidiRecorder& recorder) { useMidiDevice(&recorder); }

}  // namespace platform
