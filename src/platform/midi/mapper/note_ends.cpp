#include "platform/midi/mapper/note_ends.h"

#include <atomic>

#include "platform/midi/mapper/midi_mapper.h"

namespace platform {
namespace {

// Set before the mapper makes its outputs, and read as each is made, on
// threads started after the set, which orders it for them: relaxed is
// enough; atomic only so that no order of calls is a data race.
std::atomic<std::int64_t> chosenMicros{kNoteMicros};

}  // namespace

void setMidiNoteLength(std::chrono::milliseconds length) {
  chosenMicros.store(std::chrono::microseconds(length).count(), std::memory_order_relaxed);
}

std::int64_t noteMicros() { return chosenMicros.load(std::memory_order_relaxed); }
std::int64_t longestNoteMicros() { return noteMicros() + kHeldUpMicros; }

NoteChange noteChangeOf(const std::uint8_t* bytes, std::size_t count) {
  if (count < 3) return {};
  const unsigned kind = bytes[0] >> 4;
  const NoteKey note{std::uint8_t(bytes[0] & 0x0F), std::uint8_t(bytes[1] & 0x7F)};
  if (kind == 0x9 && bytes[2] > 0) return {NoteChange::Kind::On, note};
  if (kind == 0x8 || kind == 0x9) return {NoteChange::Kind::Off, note};
  return {};
}

bool NoteEnds::sounds(NoteKey note) const {
  for (const Entry& entry : entries_)
    if (entry.used && !entry.ended && entry.note == note) return true;
  return false;
}

NoteEnds::Entry* NoteEnds::find(NoteKey note) {
  for (Entry& entry : entries_)
    if (entry.used && entry.note == note) return &entry;
  return nullptr;
}

std::size_t NoteEnds::firstToEnd() const {
  std::size_t first = capacity;
  for (std::size_t i = 0; i < capacity; ++i) {
    const Entry& entry = entries_[i];
    if (entry.used && !entry.ended && (first == capacity || entry.endBy < entries_[first].endBy)) first = i;
  }
  return first;
}

void NoteEnds::struck(NoteKey note, std::int64_t at) {
  Entry* slot = find(note);
  // Else a free one, else one ended whose late note-off has not come.
  for (Entry& entry : entries_)
    if (!slot && !entry.used) slot = &entry;
  for (Entry& entry : entries_)
    if (!slot && entry.ended) slot = &entry;
  if (slot) *slot = {true, false, note, at + longest_};
}

bool NoteEnds::released(NoteKey note) {
  Entry* entry = find(note);
  if (!entry) return true;
  const bool goes = !entry->ended;
  *entry = {};
  return goes;
}

std::optional<NoteKey> NoteEnds::endBefore(std::int64_t until) {
  const std::size_t first = firstToEnd();
  if (first == capacity || entries_[first].endBy >= until) return std::nullopt;
  entries_[first].ended = true;
  return entries_[first].note;
}

std::optional<std::int64_t> NoteEnds::nextEnd() const {
  const std::size_t first = firstToEnd();
  if (first == capacity) return std::nullopt;
  return entries_[first].endBy;
}

}  // namespace platform
