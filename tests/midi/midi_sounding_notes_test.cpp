// What the mapper sends when the process ends: the note-off of each note
// still sounding, then All Notes Off on each channel that played.

#include "platform/midi/mapper/sounding_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Replays the messages in order into a fresh tracker and writes each closing message as three hex
// bytes and a semicolon, so the comparison covers their order as well. One message takes 9
// characters and the terminator, which fits the 16 of hex.
std::string closingOf(const std::vector<Bytes>& sent) {
  platform::SoundingNotes notes;
  for (const Bytes& message : sent) notes.note(message.data(), message.size());
  std::string text;
  char hex[16];
  for (const auto& message : notes.takeClosingMessages()) {
    std::snprintf(hex, sizeof hex, "%02x %02x %02x;", message[0], message[1], message[2]);
    text += hex;
  }
  return text;
}

TEST(SoundingNotes, TurnsOffWhatSoundsAndQuietensTheChannelsPlayed) {
  struct Case {
    const char* what;
    std::vector<Bytes> sent;
    const char* closing;
  };
  // The two-channel case fixes the order: note-offs by channel, then by note (22 before 41, though
  // 41 was played first), and after them one b0 7b or b3 7b for each channel that played. A
  // program change alone does not count as playing.
  const Case cases[] = {
      {"nothing played", {}, ""},
      {"a program change only", {{0xC0, 0x0E}}, ""},
      {"in the middle of a note", {{0xC0, 0x0E}, {0x90, 0x41, 0x7F}}, "80 41 00;b0 7b 00;"},
      {"between notes", {{0x90, 0x41, 0x7F}, {0x80, 0x41, 0x00}}, "b0 7b 00;"},
      {"a note-on of velocity 0 ends a note", {{0x90, 0x41, 0x7F}, {0x90, 0x41, 0x00}}, "b0 7b 00;"},
      {"two notes on two channels",
       {{0x90, 0x41, 0x7F}, {0x93, 0x20, 0x40}, {0x90, 0x22, 0x7F}},
       "80 22 00;80 41 00;83 20 00;b0 7b 00;b3 7b 00;"},
      {"All Notes Off already sent", {{0x90, 0x41, 0x7F}, {0xB0, 0x7B, 0x00}}, "b0 7b 00;"},
  };
  for (const Case& c : cases) EXPECT_EQ(closingOf(c.sent), c.closing) << c.what;
}

TEST(SoundingNotes, ForgetsOnceTaken) {
  platform::SoundingNotes notes;
  const std::uint8_t on[] = {0x90, 0x41, 0x7F};
  notes.note(on, 3);
  // One note-off and one All Notes Off. The second call must find both the notes and the played
  // channels forgotten.
  EXPECT_EQ(notes.takeClosingMessages().size(), 2u);
  EXPECT_TRUE(notes.takeClosingMessages().empty());
}

}  // namespace
