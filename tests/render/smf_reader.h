#pragma once
// Reads a Standard MIDI File back, strictly: the header, every track's
// events with their absolute tick times (running status, meta and system
// exclusive events included), and the end of each track, which must be its
// last event and end its chunk exactly. A fault gives the reason instead.

#include <cstdint>
#include <string>
#include <vector>

namespace render_test {

struct SmfEvent {
  std::uint64_t tick = 0;
  std::vector<std::uint8_t> bytes;  // status byte and data; meta: FF, type, data
};

struct SmfFile {
  int format = -1;
  int division = 0;  // ticks per quarter note
  std::vector<std::vector<SmfEvent>> tracks;
  std::string fault;  // empty when the file is sound
};

SmfFile readSmf(const std::string& bytes);

// Bytes as a hex string such as "90 41 7F".
std::string hexBytes(const std::vector<std::uint8_t>& bytes);
// The channel messages of a track in hex, and the
// tempo in microseconds per quarter (the last one set; 500000 by default).
std::vector<std::string> hexChannelMessages(const std::vector<SmfEvent>& track);
std::uint32_t tempoOf(const std::vector<SmfEvent>& track);

}  // namespace render_test
