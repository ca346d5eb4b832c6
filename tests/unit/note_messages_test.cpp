// The messages of a card line as the musician's choices make them: the
// program change on the chosen channel, or none, and each character's note
// folded, transposed and brought back into range by octaves.

#include "tune/note_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NoteMessages, TheNoteOfACharacterFoldedThenTransposed) {
  struct Case {
    int code;
    int transpose;
    int note;
  };
  // A code above 127 loses 128: 233 becomes 105, and 24 down gives 81. Out of range, the note
  // moves by 12 until it fits, which keeps its name: 127 + 127 = 254, less eleven octaves, is 122,
  // where a clamp would give 127.
  const Case cases[] = {
      {65, 0, 65},   {233, 0, 105},  {128, 0, 0},     {255, 0, 127},
      {65, -24, 41}, {65, 24, 89},   {233, -24, 81},                    // the fold comes first
      {0, -24, 0},   {1, -24, 1},    {11, -12, 11},   {12, -12, 0},     // below 0: up by octaves
      {127, 1, 116}, {120, 12, 120}, {127, 127, 122}, {255, 127, 122},  // above 127: down
      {0, -127, 5},  {127, -127, 0}, {0, 127, 127},
  };
  NoteSettings settings;
  for (const Case& c : cases) {
    settings.transpose = c.transpose;
    // Where char is signed, 233 arrives as -23, so the fold has to work on the byte and not on the
    // signed value.
    const NoteMessages::Note note = NoteMessages::noteOf(char(c.code), settings);
    EXPECT_EQ(note.on.data1, c.note) << "code " << c.code << " transposed by " << c.transpose;
    // A note-off with another number would leave the note sounding.
    EXPECT_EQ(note.off.data1, c.note) << "code " << c.code << " transposed by " << c.transpose;
  }
}

TEST(NoteMessages, TheBellsOnChannelOneUnlessChosenOtherwise) {
  struct Case {
    NoteSettings settings;
    std::optional<MidiShortMessage> lineStart;
    MidiShortMessage on;
    MidiShortMessage off;
  };
  // Channels count from 0 and fill the low four bits of the status: channel 9 turns 0xC0 into 0xC9
  // and 0x90 into 0x99. With no program chosen there is no program change, but the notes still
  // follow the channel.
  const Case cases[] = {
      {{}, MidiShortMessage{0xC0, 14, 0}, {0x90, 65, 127}, {0x80, 65, 0}},
      {{std::uint8_t(0), 9, 165, 0}, MidiShortMessage{0xC9, 0, 0}, {0x99, 65, 127}, {0x89, 65, 0}},
      {{std::uint8_t(127), 15, 165, 0}, MidiShortMessage{0xCF, 127, 0}, {0x9F, 65, 127}, {0x8F, 65, 0}},
      {{std::nullopt, 3, 165, 0}, std::nullopt, {0x93, 65, 127}, {0x83, 65, 0}},
  };
  for (const Case& c : cases) {
    const auto start = NoteMessages::lineStart(c.settings);
    // Stops here on a mismatch, since the checks below read both optionals.
    ASSERT_EQ(start.has_value(), c.lineStart.has_value()) << c.settings.text();
    if (start) {
      EXPECT_EQ(start->status, c.lineStart->status) << c.settings.text();
      EXPECT_EQ(start->data1, c.lineStart->data1) << c.settings.text();
      EXPECT_EQ(start->data2, 0);
    }
    const NoteMessages::Note note = NoteMessages::noteOf('A', c.settings);
    EXPECT_EQ(packShortMessage(note.on), packShortMessage(c.on)) << c.settings.text();
    EXPECT_EQ(packShortMessage(note.off), packShortMessage(c.off)) << c.settings.text();
  }
}

TEST(NoteSettings, SaysThemAsSynthesizersNumberThem) {
  struct Case {
    NoteSettings settings;
    const char* text;
  };
  // Programs and channels are stored from 0 and spoken from 1, so 14 reads as 15. A transpose of 0
  // goes unsaid, and 1 takes the singular.
  const Case cases[] = {
      {{}, "program 15 on channel 1, 165 ms a note"},
      {{std::uint8_t(0), 9, 100, -24}, "program 1 on channel 10, 100 ms a note, 24 semitones down"},
      {{std::nullopt, 15, 2000, 1}, "the destination's own program on channel 16, 2000 ms a note, 1 semitone up"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.settings.text(), c.text);
}

}  // namespace
