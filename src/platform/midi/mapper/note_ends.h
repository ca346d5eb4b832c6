#pragma once
// The notes an output has struck and not yet ended, each with the moment
// it must end by. The program's notes last 165 ms, or the length the user
// chose (setMidiNoteLength): one whose note-off has not come 100 ms after
// that is held up on the program's thread (a flush that a frozen X server
// blocks, a stopped process), and the output ends it itself, on a thread
// of its own; the note-off that comes after it is dropped. While nothing
// is held up, nothing here changes what is sent. Moments are microseconds
// on the output's own clock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

inline constexpr std::int64_t kNoteMicros = 165'000;
inline constexpr std::int64_t kHeldUpMicros = 100'000;
inline constexpr std::int64_t kLongestNoteMicros = kNoteMicros + kHeldUpMicros;

// The note's length that setMidiNoteLength set, and that and 100 ms more.
std::int64_t noteMicros();
std::int64_t longestNoteMicros();

struct NoteKey {
  std::uint8_t channel = 0;
  std::uint8_t key = 0;
  bool operator==(const NoteKey&) const = default;
};

// What a message does to a note: a note-on of velocity 0 ends it too.
struct NoteChange {
  enum class Kind : std::uint8_t { None, On, Off };
  Kind kind = Kind::None;
  NoteKey note;
};
NoteChange noteChangeOf(const std::uint8_t* bytes, std::size_t count);

class NoteEnds {
 public:
  // The program sounds one note at a time; a note struck while this many
  // are kept is left to its own note-off.
  static constexpr std::size_t capacity = 16;

  // A note-on sounding from at: it ends by at + longestMicros().
  void struck(NoteKey note, std::int64_t at);
  // A note-off: false when the note was ended here and this one comes
  // after, to be dropped. The note is forgotten either way.
  bool released(NoteKey note);
  // The sounding note that must end first, if that is before until; it
  // counts as ended from then on.
  std::optional<NoteKey> endBefore(std::int64_t until);
  // When the sounding note that must end first does, if one sounds.
  std::optional<std::int64_t> nextEnd() const;
  // The longest a note sounds here, as set when this was made.
  std::int64_t longestMicros() const { return longest_; }
  // Struck and not yet ended.
  bool sounds(NoteKey note) const;

 private:
  struct Entry {
    bool used = false;
    bool ended = false;
    NoteKey note;
    std::int64_t endBy = 0;
  };
  Entry* find(NoteKey note);
  std::size_t firstToEnd() const;  // capacity: none sounds

  std::array<Entry, capacity> entries_{};
  std::int64_t longest_ = longestNoteMicros();
};

}  // namespace platform
