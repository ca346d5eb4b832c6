// A tune of several minutes played without any input: every note keeps its
// 165 ms to the end, with the recorder and with no MIDI output at all.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/midi/midi_recorder.h"
#include "platform/win/win.h"
#include "player/card_playback.h"
#include "screen/text_console.h"
#include "support/desktop_fixture.h"
#include "support/lecture_setup.h"

namespace {

namespace fs = std::filesystem;

// A multiple of kLineLength: 1200 notes make 20 full lines. Otherwise the last line would have no
// line end, which playback treats as a fatal error.
constexpr int kNotes = 1200;  // 198 s
constexpr int kLineLength = 60;
constexpr std::uint32_t kNote = 165;

// The parameter tells whether a MIDI output can be opened. The timing must be the same either way.
class LongTuneTest : public ::testing::TestWithParam<bool> {
 protected:
  LongTuneTest() {
    char pattern[] = "/tmp/tonebell-long-XXXXXX";
    folder = mkdtemp(pattern);
    previous = fs::current_path();
    fs::current_path(folder);
    std::ofstream card(folder / "tonebell.txt", std::ios::binary);
    for (int i = 0; i < kNotes; ++i) {
      // Capital letters in turn, so the card holds no comma, quote or Ctrl-Z that would alter the
      // lines.
      card << char('A' + i % 26);
      if (i % kLineLength == kLineLength - 1) card << "\r\n";
    }
    // Set before the setup, so that the recorder already refuses when the port is opened.
    midi.failOpen(!withDevice());
    platform::useMidiRecorder(midi);
    testing_support::setUpForLecture();
    start = fixture.screen().millis();
  }

  ~LongTuneTest() override {
    fs::current_path(previous);
    fs::remove_all(folder);
  }

  static bool withDevice() { return GetParam(); }

  testing_support::DesktopFixture fixture;
  platform::MidiRecorder midi;
  fs::path folder;
  fs::path previous;
  std::uint32_t start = 0;
};

// Where the print position stands once note k of its line has been echoed.
int xAfter(int k) {
  // A console row takes 31 characters of 8 pixels. Note 0 leaves x at 8, note 30 fills the row and
  // wraps to 0, note 31 gives 8 again; note 60 begins a new card line, also at 8.
  const int onRow = k % kLineLength % 31 + 1;
  return onRow == 31 ? 0 : onRow * 8;
}

TEST_P(LongTuneTest, EveryNoteLastsItsTimeFromFirstToLast) {
  auto& screen = fixture.screen();
  std::vector<int> echoedLate;
  for (int k = 0; k < kNotes; ++k) {
    // Looks 1 ms after each note is due. k is captured by value because the loop has ended when
    // the call runs.
    screen.call(start + std::uint32_t(k) * kNote + 1, [&echoedLate, k] {
      if (TextConsole::printPosition().x != xAfter(k)) echoedLate.push_back(k);
    });
  }
  const std::uint32_t end = start + kNotes * kNote;
  screen.keyPress(end + 500, VK_ESCAPE, 27);
  CardPlayback();

  // The message is built on failure alone, when the list has a first element.
  EXPECT_TRUE(echoedLate.empty()) << echoedLate.size() << " notes echoed off time, the first " << echoedLate[0];
  EXPECT_EQ(screen.millis(), end + 500) << "the final wait ends at the Esc";
  if (!withDevice()) {
    EXPECT_TRUE(midi.messages().empty());
    return;
  }
  std::vector<std::uint32_t> noteOns;
  // The last note has no successor to measure it by, so its note-off must fall exactly at the end,
  // 198000 ms after start.
  std::uint32_t lastOff = 0;
  for (const auto& m : midi.messages()) {
    if (m.bytes[0] == 0x90) noteOns.push_back(m.time);
    if (m.bytes[0] == 0x80) lastOff = m.time;
  }
  ASSERT_EQ(noteOns.size(), std::size_t(kNotes));
  EXPECT_EQ(noteOns.front(), start);
  for (std::size_t k = 1; k < noteOns.size(); ++k)
    ASSERT_EQ(noteOns[k] - noteOns[k - 1], kNote) << "note " << k;
  EXPECT_EQ(lastOff, end);
}

INSTANTIATE_TEST_SUITE_P(Device, LongTuneTest, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "Recorder" : "NoMidiOutput"; });

}  // namespace
