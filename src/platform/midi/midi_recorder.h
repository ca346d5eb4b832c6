#pragma once
// A MIDI device for tests: keeps every message that reaches it, with its
// time on the platform clock (the virtual clock under the memory screen).
//
//   platform::MidiRecorder recorder;
//   platform::useMidiRecorder(recorder);   // MIDI_MAPPER now opens it
//   ... run the program ...
//   recorder.messages()[0].bytes == {0xC0, 0x0E}
//
// failOpen(true) makes the next opens fail, as on a machine with no MIDI at
// all: the program then gets no handle and every later call is refused.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/midi/midi_device.h"

namespace platform {

struct RecordedMidi {
  std::vector<std::uint8_t> bytes;  // status byte and its data bytes
  std::uint32_t time = 0;           // the message's moment, in milliseconds of the platform clock
  std::uint32_t sent = 0;           // when it came, in milliseconds of the clock's running time
};

class MidiRecorder : public MidiDevice {
 public:
  bool open() override;
  bool setVolume(std::uint16_t left, std::uint16_t right) override;
  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) override;
  void close() override;

  // Forgets everything recorded, and opens normally again.
  void reset();
  void failOpen(bool fail) { failOpen_ = fail; }

  const std::vector<RecordedMidi>& messages() const { return messages_; }
  bool isOpen() const { return open_; }
  int opens() const { return opens_; }    // successful opens
  int closes() const { return closes_; }
  // The last volume set, low word left, high word right; none before any.
  std::optional<std::uint32_t> volume() const { return volume_; }

 private:
  std::vector<RecordedMidi> messages_;
  bool failOpen_ = false;
  bool open_ = false;
  int opens_ = 0;
  int closes_ = 0;
  std::optional<std::uint32_t> volume_;
};

// Installs the recorder as what MIDI_MAPPER opens. Call it before each run
// of the program: an output that the last run left open is forgotten.
void useMidiRecorder(MidiRecorder& recorder);

}  // namespace platform
