// An output ends a note itself only when its note-off is held up 100 ms past
// the note's length: 165 ms, or the length the user chose, set before the
// outputs are made.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/midi/mapper/midi_mapper.h"
#include "platform/midi/mapper/note_ends.h"

namespace platform {
namespace {

TEST(NoteLength, ANoteIsEndedOnly100MsAfterItsLength) {
  struct Case {
    std::chrono::milliseconds length;
    std::int64_t endBy;  // microseconds after the note-on
  };
  const Case cases[] = {{std::chrono::milliseconds(165), 265'000},
                        {std::chrono::milliseconds(20), 120'000},
                        {std::chrono::milliseconds(400), 500'000},
                        {std::chrono::milliseconds(2000), 2'100'000}};
  const NoteKey note{9, 41};
  for (const Case& c : cases) {
    setMidiNoteLength(c.length);
    NoteEnds ends;  // made after the setting, as the outputs are
    EXPECT_EQ(ends.longestMicros(), c.endBy);
    ends.struck(note, 1'000'000);
    EXPECT_EQ(ends.nextEnd(), 1'000'000 + c.endBy) << c.length.count() << " ms";
    EXPECT_EQ(ends.endBefore(1'000'000 + c.endBy), std::nullopt) << "never early";
    EXPECT_TRUE(ends.released(note)) << "a note-off in time goes";
    ends.struck(note, 1'000'000);
    EXPECT_EQ(ends.endBefore(1'000'000 + c.endBy + 1), note);
    EXPECT_FALSE(ends.released(note)) << "the late note-off is dropped";
  }
  setMidiNoteLength(std::chrono::milliseconds(165));
  EXPECT_EQ(NoteEnds().longestMicros(), kLongestNoteMicros);
}

}  // namespace
}  // namespace platform
