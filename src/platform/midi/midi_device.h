#pragma once
// What MIDI_MAPPER opens: the real main installs the mapper of
// platform/midi/mapper/, tests install a MidiRecorder.

#include <cstddef>
#include <cstdint>

namespace platform {

class MidiDevice {
 public:
  virtual ~MidiDevice() = default;
  virtual bool open() = 0;  // false: nothing to play on
  // 0xFFFF is full volume; false when the device has no volume.
  virtual bool setVolume(std::uint16_t left, std::uint16_t right) = 0;
  // One complete message: a status byte and its data bytes, and the moment
  // it belongs to on the platform's clock (clock.h), in microseconds.
  virtual void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) = 0;
  // Delivers everything sent before returning; a device that sounds turns
  // off its notes first. Also called when the process ends with it open.
  virtual void close() = 0;
};

// The device stays owned by the caller; nullptr: MIDI_MAPPER has nothing to
// open. An output left open is forgotten without being closed, so that a
// test's next run of the program starts afresh.
void useMidiDevice(MidiDevice* device);

}  // namespace platform
