/*
 * Turns the bytes of a MIDI file into tracks of timed events and stops at the first fault, which
 * it describes in words. The header is checked first, then each track chunk is handed to the event
 * parser as a bounded range, so a bad event cannot read into the next chunk. What was parsed
 * before a fault stays in the result, so callers look at the fault before using the tracks. The
 * helpers at the end work on the parsed events, each of which starts with its status byte even
 * where the file left it out.
 */
#include "render/smf_reader.h"

#include <cstdio>

namespace render_test {
namespace {

// A reading position in the range from at_ up to but not including end_. It refers to the string
// without owning it, so the string must outlive it; a copy moves on independently.
class Bytes {
 public:
  Bytes(const std::string& data, std::size_t from, std::size_t to) : data_(data), at_(from), end_(to) {}

  bool more() const { return at_ < end_; }
  bool take(std::uint8_t& byte) {
    if (at_ >= end_) return false;
    byte = static_cast<std::uint8_t>(data_[at_++]);
    return true;
  }
  // Most significant byte first: 01 4A gives 0x014A, or 330. On false, value holds only the part
  // read so far.
  bool bigEndian(int count, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
      std::uint8_t byte = 0;
      if (!take(byte)) return false;
      value = (value << 8) | byte;
    }
    return true;
  }
  // At most four bytes, as the format allows.
  bool quantity(std::uint32_t& value) {
    // Seven bits a byte, the top bit meaning that more follow: 81 25 gives 1 * 128 + 37 = 165. A
    // fourth byte with its top bit still set is a failure.
    value = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t byte = 0;
      if (!take(byte)) return false;
      value = (value << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) return true;
    }
    return false;
  }

 private:
  const std::string& data_;
  std::size_t at_;
  std::size_t end_;
};

// Program change (Cx) and channel pressure (Dx) carry one data byte, the other channel messages
// two.
int dataBytesOf(std::uint8_t status) { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

// Returns the fault, or an empty string for a sound track.
std::string readTrack(Bytes in, std::vector<SmfEvent>& track) {
  std::uint64_t tick = 0;
  // The last status byte, for events that omit theirs; 0 until there has been one.
  std::uint8_t running = 0;
  while (in.more()) {
    std::uint32_t delta = 0;
    if (!in.quantity(delta)) return "a delta time runs past the track";
    tick += delta;
    SmfEvent event;
    event.tick = tick;
    std::uint8_t first = 0;
    if (!in.take(first)) return "an event is missing after its delta time";
    if (first == 0xFF) {
      std::uint8_t type = 0;
      std::uint32_t length = 0;
      if (!in.take(type) || !in.quantity(length)) return "a meta event is cut short";
      event.bytes = {first, type};
      for (std::uint32_t i = 0; i < length; ++i) {
        std::uint8_t byte = 0;
        if (!in.take(byte)) return "a meta event runs past the track";
        event.bytes.push_back(byte);
      }
      track.push_back(event);
      // The end-of-track event must use up the chunk exactly; this is the only way out without a
      // fault.
      if (type == 0x2F) return in.more() ? "bytes follow the end of the track" : "";
      continue;
    }
    if (first == 0xF0 || first == 0xF7) {
      std::uint32_t length = 0;
      if (!in.quantity(length)) return "a system exclusive event is cut short";
      event.bytes = {first};
      for (std::uint32_t i = 0; i < length; ++i) {
        std::uint8_t byte = 0;
        if (!in.take(byte)) return "a system exclusive event runs past the track";
        event.bytes.push_back(byte);
      }
      track.push_back(event);
      continue;
    }
    std::uint8_t status = first;
    int data = 0;
    if (first & 0x80) {
      running = first;
    } else {
      if (!running) return "a data byte without a status";
      status = running;
      // The byte just read is already the first data byte, so the count starts at 1. After 90 41
      // 7F, an event 62 7F is stored as 90 62 7F.
      event.bytes.push_back(first);
      data = 1;
    }
    event.bytes.insert(event.bytes.begin(), status);
    for (; data < dataBytesOf(status); ++data) {
      std::uint8_t byte = 0;
      if (!in.take(byte) || (byte & 0x80)) return "a channel message is cut short";
      event.bytes.push_back(byte);
    }
    track.push_back(event);
  }
  return "the track has no end-of-track event";
}

}  // namespace

SmfFile readSmf(const std::string& bytes) {
  SmfFile file;
  std::uint32_t length = 0, format = 0, tracks = 0, division = 0;
  // A file shorter than four bytes compares unequal here, so it needs no length check.
  if (bytes.compare(0, 4, "MThd") != 0) {
    file.fault = "no MThd";
    return file;
  }
  Bytes header(bytes, 4, bytes.size());
  if (!header.bigEndian(4, length) || length != 6 || !header.bigEndian(2, format) || !header.bigEndian(2, tracks) ||
      !header.bigEndian(2, division)) {
    file.fault = "a bad header";
    return file;
  }
  file.format = int(format);
  file.division = int(division);
  // Four bytes of id, four of length and the six of header data checked above.
  std::size_t at = 14;
  for (std::uint32_t t = 0; t < tracks; ++t) {
    // at never passes the end of the string, since the header or the last chunk was found to fit,
    // so compare cannot throw.
    if (bytes.compare(at, 4, "MTrk") != 0) {
      file.fault = "track " + std::to_string(t) + " has no MTrk";
      return file;
    }
    Bytes size(bytes, at + 4, bytes.size());
    if (!size.bigEndian(4, length) || at + 8 + length > bytes.size()) {
      file.fault = "track " + std::to_string(t) + " runs past the file";
      return file;
    }
    file.tracks.emplace_back();
    const std::string fault = readTrack(Bytes(bytes, at + 8, at + 8 + length), file.tracks.back());
    if (!fault.empty()) {
      file.fault = "track " + std::to_string(t) + ": " + fault;
      return file;
    }
    at += 8 + length;
  }
  if (at != bytes.size()) file.fault = "bytes follow the last track";
  return file;
}

std::string hexBytes(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    // Room for a space, two digits and the terminating null.
    char hex[4];
    std::snprintf(hex, sizeof hex, text.empty() ? "%02X" : " %02X", byte);
    text += hex;
  }
  return text;
}

std::vector<std::string> hexChannelMessages(const std::vector<SmfEvent>& track) {
  std::vector<std::string> out;
  for (const SmfEvent& event : track) {
    if (event.bytes[0] < 0xF0) out.push_back(hexBytes(event.bytes));
  }
  return out;
}

std::uint32_t tempoOf(const std::vector<SmfEvent>& track) {
  std::uint32_t tempo = 500000;
  for (const SmfEvent& event : track) {
    // The length byte is not stored, so a tempo event is FF 51 and three data bytes: 05 09 10
    // gives 0x050910, or 330000.
    if (event.bytes.size() == 5 && event.bytes[0] == 0xFF && event.bytes[1] == 0x51)
      tempo = (std::uint32_t(event.bytes[2]) << 16) | (std::uint32_t(event.bytes[3]) << 8) | event.bytes[4];
  }
  return tempo;
}

}  // namespace render_test
