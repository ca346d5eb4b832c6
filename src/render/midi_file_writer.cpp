#include "render/midi_file_writer.h"

#include <limits>
#include <vector>

#include "platform/midi/short_message.h"

namespace {

constexpr std::uint64_t kTrackLengthAt = 18;  // after "MThd", its six bytes and "MTrk"
constexpr std::uint64_t kTrackStart = kTrackLengthAt + 4;
constexpr std::uint64_t kLongestTrack = std::numeric_limits<std::uint32_t>::max();

void putBigEndian(unsigned char* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

// A delta time: seven bits a byte, the most significant first, every byte
// but the last with its top bit set.
std::size_t putQuantity(unsigned char* out, std::uint32_t value) {
  unsigned char reversed[5];
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<unsigned char>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<unsigned char>(reversed[count - 1 - i] | (i + 1 < count ? 0x80 : 0));
  }
  return count;
}

}  // namespace

bool MidiFileWriter::start(const std::string& trackName) {
  unsigned char header[kTrackStart] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 'M', 'T', 'r', 'k'};
  putBigEndian(header + 12, kTicksPerQuarter, 2);
  if (!file_.write(header, sizeof header)) return false;
  if (!trackName.empty()) {
    // A meta event of its own length: a file name is short, but nothing here
    // counts on it.
    std::vector<unsigned char> name = {0xFF, 0x03};
    unsigned char length[5];
    name.insert(name.end(), length, length + putQuantity(length, static_cast<std::uint32_t>(trackName.size())));
    name.insert(name.end(), trackName.begin(), trackName.end());
    if (!event(0, name.data(), name.size())) return false;
  }
  unsigned char tempo[] = {0xFF, 0x51, 0x03, 0, 0, 0};
  putBigEndian(tempo + 3, kMicrosPerQuarter, 3);
  return event(0, tempo, sizeof tempo);
}

bool MidiFileWriter::event(std::uint64_t millis, const unsigned char* bytes, std::size_t count) {
  unsigned char delta[5];
  // A tick is a millisecond; the card's moments never go back, and two
  // events are at most one note apart.
  const std::size_t deltaBytes = putQuantity(delta, static_cast<std::uint32_t>(millis - last_));
  last_ = millis;
  if (file_.size() + deltaBytes + count > kTrackStart + kLongestTrack) {
    error_ = "the tune is too long for a MIDI file";
    return false;
  }
  return file_.write(delta, deltaBytes) && file_.write(bytes, count);
}

// The bytes midiOutShortMsg puts on the wire for the same message.
bool MidiFileWriter::add(std::uint64_t millis, const MidiShortMessage& message) {
  const platform::ShortMessageBytes wire = platform::unpackShortMessage(packShortMessage(message));
  return event(millis, wire.bytes.data(), wire.count);
}

bool MidiFileWriter::finish(std::uint64_t millis) {
  const unsigned char endOfTrack[] = {0xFF, 0x2F, 0x00};
  if (!event(millis, endOfTrack, sizeof endOfTrack)) return false;
  unsigned char length[4];
  putBigEndian(length, static_cast<std::uint32_t>(file_.size() - kTrackStart), 4);
  return file_.writeAt(kTrackLengthAt, length, sizeof length);
}

std::string MidiFileWriter::error() const { return error_.empty() ? file_.error() : error_; }
