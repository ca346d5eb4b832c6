// The note player on the memory screen with the MIDI recorder.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_window/keyboard_buffer.h"
#include "main_window/main_window.h"
#include "app/program_classes.h"
#include "platform/clock.h"
#include "platform/midi/midi_recorder.h"
#include "platform/win/win.h"
#include "player/midi_port.h"
#include "player/note_player.h"
#include "screen/text_console.h"
#include "support/desktop_fixture.h"
#include "support/midi_hex.h"

namespace {

class NotePlayerTest : public ::testing::Test {
 protected:
  NotePlayerTest() {
    platform::useMidiRecorder(midi);
    ProgramClasses::registerAll(1);
    MainWindow::open();
    TextConsole::setUp(MainWindow::handle(), MainWindow::surface());
    MidiPort::open();
    start = fixture.screen().millis();
  }
  ~NotePlayerTest() override { NotePlayer::useSettings({}); }

  std::vector<std::string> bytes() const { return testing_support::hexMessages(midi); }

  // Note-ons only, in the order played; the second byte of such a message is the note number.
  std::vector<int> notesPlayed() const {
    std::vector<int> notes;
    for (const auto& m : midi.messages())
      if (m.bytes[0] == 0x90) notes.push_back(m.bytes[1]);
    return notes;
  }

  // Takes client coordinates of an 8 by 16 cell and moves them to the screen. One pixel that is
  // not opaque white is enough.
  bool inkAt(int x, int y) {
    POINT origin{0, 0};
    ClientToScreen(MainWindow::handle(), &origin);
    for (int j = y; j < y + 16; ++j)
      for (int i = x; i < x + 8; ++i)
        if (fixture.screen().pixel(origin.x + i, origin.y + j) != 0xFFFFFFFFu) return true;
    return false;
  }

  testing_support::DesktopFixture fixture;
  platform::MidiRecorder midi;
  std::uint32_t start = 0;
};

TEST_F(NotePlayerTest, WorkedExample) {
  // 'A' is 41 and 'b' is 62 in hexadecimal; E9 is above 7F and loses its top bit, which gives 69.
  NotePlayer::playLine("Ab\xE9");
  EXPECT_EQ(bytes(), (std::vector<std::string>{"C0 0E", "90 41 7F", "80 41 00", "90 62 7F", "80 62 00",
                                               "90 69 7F", "80 69 00"}));
  const auto& m = midi.messages();
  // Message 0 is the program change, so note-ons stand at odd places, each followed by its
  // note-off. The last pair has no next note to compare with.
  for (std::size_t i = 1; i + 1 < m.size(); i += 2) {
    EXPECT_EQ(m[i + 1].time - m[i].time, 165u) << "note " << i / 2;
    if (i + 2 < m.size()) {
      EXPECT_LE(m[i + 2].time - m[i + 1].time, 1u) << "the next note follows at once";
    }
  }
  // A row break first, then the three characters on one row.
  EXPECT_FALSE(inkAt(0, 0));
  EXPECT_TRUE(inkAt(0, 16));
  EXPECT_TRUE(inkAt(16, 16));
  EXPECT_EQ(TextConsole::printPosition().x, 24);
  EXPECT_EQ(TextConsole::printPosition().y, 16);
}

// The musician's choices change the messages and the pause, not the echo
// nor the stop polls.
TEST_F(NotePlayerTest, ChosenProgramChannelLengthAndKey) {
  struct Case {
    const char* name;
    NoteSettings settings;
    std::vector<std::string> bytes;
    std::uint32_t noteMillis;
  };
  const Case cases[] = {
      {"piano on the drums' channel, short and two octaves down",
       {std::uint8_t(0), 9, 100, -24},
       {"C9 00", "99 29 7F", "89 29 00", "99 4A 7F", "89 4A 00", "99 51 7F", "89 51 00"},
       100},
      {"no program change, the longest notes, a fifth up",
       {std::nullopt, 15, 2000, 7},
       {"9F 48 7F", "8F 48 00", "9F 69 7F", "8F 69 00", "9F 70 7F", "8F 70 00"},
       2000},
      {"the shortest notes", {std::uint8_t(127), 0, 20, 0},
       {"C0 7F", "90 41 7F", "80 41 00", "90 62 7F", "80 62 00", "90 69 7F", "80 69 00"}, 20},
  };
  for (const Case& c : cases) {
    const std::size_t first = midi.messages().size();
    NotePlayer::useSettings(c.settings);
    NotePlayer::playLine("Ab\xE9");
    const std::vector<std::string> all = bytes();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(first), all.end()), c.bytes) << c.name;
    const auto& m = midi.messages();
    for (std::size_t i = first; i + 1 < m.size(); ++i)
      if ((m[i].bytes[0] & 0xF0) == 0x90) {
        EXPECT_EQ(m[i + 1].time - m[i].time, c.noteMillis) << c.name << ", message " << i;
      }
  }
  EXPECT_EQ(TextConsole::printPosition().x, 24) << "the echo shows the characters as ever";
}

TEST_F(NotePlayerTest, EscEndsAShortNotesLineTwoNotesLaterToo) {
  NotePlayer::useSettings({std::uint8_t(14), 0, 50, 0});
  // Note 2 sounds from 50 to 100 ms after the start.
  fixture.screen().keyPress(start + 60, VK_ESCAPE, 27);
  NotePlayer::playLine("abcdefgh");
  EXPECT_EQ(notesPlayed(), (std::vector<int>{'a', 'b', 'c', 'd'}));
}

TEST_F(NotePlayerTest, CodesAboveOneTwentySevenFoldDown) {
  // The length is passed because the first byte is zero and would otherwise end the string. 80
  // becomes 0, E9 becomes 105 and FF becomes 127.
  NotePlayer::playLine(std::string("\x00\x7F\x80\xE9\xFF", 5));
  EXPECT_EQ(notesPlayed(), (std::vector<int>{0, 127, 0, 105, 127}));
}

TEST_F(NotePlayerTest, ControlCharactersPlayTheirOwnCodes) {
  NotePlayer::playLine("\t\x01 ");
  EXPECT_EQ(notesPlayed(), (std::vector<int>{9, 1, 32}));
  EXPECT_TRUE(inkAt(0, 16)) << "a tab is drawn as a glyph";
  // Three characters of 8 pixels: the tab takes one cell like the others and does not jump.
  EXPECT_EQ(TextConsole::printPosition().x, 24);
}

TEST_F(NotePlayerTest, EmptyLineBreaksTheRowAndChangesProgramOnly) {
  NotePlayer::playLine("");
  EXPECT_EQ(bytes(), (std::vector<std::string>{"C0 0E"}));
  EXPECT_EQ(TextConsole::printPosition().y, 16);
}

TEST_F(NotePlayerTest, RowEndsAfterEveryThirtyFirstCharacter) {
  NotePlayer::playLine(std::string(31, 'a'));
  EXPECT_EQ(TextConsole::printPosition().x, 0);
  // The line's own row break leads to y = 16, and the end of the row after character 31 leads to
  // 32.
  EXPECT_EQ(TextConsole::printPosition().y, 32);
  NotePlayer::playLine(std::string(32, 'b'));
  // The row break of the line leaves an empty row, then 31 and 1.
  EXPECT_FALSE(inkAt(0, 32));
  // The second line breaks from 32 to 48; its 31st character stands at x = 240 there, and the 32nd
  // goes to the row at 64.
  EXPECT_TRUE(inkAt(30 * 8, 48));
  EXPECT_EQ(TextConsole::printPosition().x, 8);
  EXPECT_EQ(TextConsole::printPosition().y, 64);
}

TEST_F(NotePlayerTest, EscTypedDuringANoteEndsTheLineTwoNotesLater) {
  // Note 2 sounds from 165 to 330 ms after the start.
  fixture.screen().keyPress(start + 200, VK_ESCAPE, 27);
  NotePlayer::playLine("abcdefgh");
  EXPECT_EQ(notesPlayed(), (std::vector<int>{'a', 'b', 'c', 'd'}));
  // The last message is the note-off of d, so the line does not end with a note still sounding.
  EXPECT_EQ(midi.messages().back().bytes, (std::vector<std::uint8_t>{0x80, 'd', 0}));
}

TEST_F(NotePlayerTest, WaitingKeysAreTakenOnePerNote) {
  // x and y are used up by the first two notes; Esc is reached at the third, which becomes the
  // last.
  for (int c : {int('x'), int('y'), 27}) KeyboardBuffer::add({static_cast<std::int16_t>(c), 0});
  NotePlayer::playLine("abcdef");
  EXPECT_EQ(notesPlayed(), (std::vector<int>{'a', 'b', 'c'}));
  EXPECT_EQ(KeyboardBuffer::size(), 0);
}

TEST_F(NotePlayerTest, HeldMouseButtonPlaysOnlyEachLinesFirstCharacter) {
  // No release is queued, so the button is still down at every poll, also after the last line.
  fixture.screen().buttonDown(start, display::Button::Right, 600, 400);
  for (const char* line : {"abc", "def", "g"}) NotePlayer::playLine(line);
  EXPECT_EQ(notesPlayed(), (std::vector<int>{'a', 'd', 'g'}));
  EXPECT_TRUE(NotePlayer::pollStopRequest());
}

TEST_F(NotePlayerTest, StopAtTheLastCharacterChangesNothing) {
  fixture.screen().keyPress(start + 10, VK_ESCAPE, 27);
  NotePlayer::playLine("ab");
  EXPECT_EQ(notesPlayed(), (std::vector<int>{'a', 'b'}));
  // One program change and two pairs of note-on and note-off: the line is complete.
  EXPECT_EQ(midi.messages().size(), 5u);
}

// Stopped 5 s in the middle of its second note (SIGSTOP, or a flush that a
// frozen X server blocks), the program goes on from the moment it runs
// again: the note after the stall starts then, and lasts its whole length.
TEST_F(NotePlayerTest, TheNoteAfterAStallKeepsItsLength) {
  fixture.screen().stall(start + 165 + 100, 5000);
  NotePlayer::playLine("abcd");
  const auto& m = midi.messages();
  ASSERT_EQ(m.size(), 9u);
  EXPECT_EQ(m[5].bytes, (std::vector<std::uint8_t>{0x90, 'c', 0x7F}));
  EXPECT_EQ(m[5].time, m[5].sent) << "stamped when it was sent, not before";
  EXPECT_EQ(m[6].time - m[5].time, 165u);
  EXPECT_EQ(m[8].time - m[7].time, 165u);
}

// On a busy machine the scheduler gives the program the processor back late
// after every wait. Each pause ends ahead of its moment, so that the stop
// poll, the echo and the next note's messages fit in that head start: every
// message keeps its moment and reaches the output no later than it, unless
// the program is later than the head start; the stop rule counts notes as
// ever.
class NotePlayerWokenLateTest : public NotePlayerTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(NotePlayerWokenLateTest, EveryMessageKeepsItsMoment) {
  const std::uint32_t lateMillis = GetParam();
  fixture.screen().setWakeDelay(lateMillis);
  // Note 2 sounds from 165 to 330 ms after the start.
  fixture.screen().keyPress(start + 225, VK_ESCAPE, 27);
  NotePlayer::playLine("abcdefgh");
  EXPECT_EQ(notesPlayed(), (std::vector<int>{'a', 'b', 'c', 'd'})) << "Esc during note k ends the line after k + 2";
  const auto& m = midi.messages();
  ASSERT_EQ(m.size(), 9u);
  std::int64_t latest = -1000;
  for (std::size_t i = 1; i < m.size(); ++i) {
    const std::size_t note = (i - 1) / 2;
    const std::size_t isOff = (i - 1) % 2;
    EXPECT_EQ(m[i].time, start + 165 * (note + isOff)) << "message " << i;
    latest = std::max(latest, std::int64_t(m[i].sent) - std::int64_t(m[i].time));
  }
  const auto headStart = std::int64_t(platform::kWakeAheadMicros / 1000);
  EXPECT_EQ(latest, std::max<std::int64_t>(0, std::int64_t(lateMillis) - headStart))
      << "the latest message, sent after its moment by this much";
}

INSTANTIATE_TEST_SUITE_P(LateBy, NotePlayerWokenLateTest, ::testing::Values(0u, 1u, 5u, 9u, 15u),
                         [](const auto& late) { return std::to_string(late.param) + "ms"; });

// The price of the head start: a key typed in its last stretch before a
// poll comes after that poll, and counts at the next one.
TEST_F(NotePlayerTest, EscJustBeforeAPollCountsAtTheNextOne) {
  const auto headStart = std::uint32_t(platform::kWakeAheadMicros / 1000);
  // The poll after note 2 comes at 330 ms, the head start before it.
  fixture.screen().keyPress(start + 330 - headStart + 1, VK_ESCAPE, 27);
  NotePlayer::playLine("abcdefgh");
  EXPECT_EQ(notesPlayed(), (std::vector<int>{'a', 'b', 'c', 'd', 'e'}));
}

// The first note's moment is the one every later note counts from,
// whatever happens between its note-on and the end of its pause: the
// release of the key that started the tune wakes the pause, the program's
// work between two reads of the clock takes time on a loaded core, its
// pause ends late.
struct FirstGapCase {
  const char* name;
  bool keyReleased;        // during the first note
  std::uint64_t readStep;  // microseconds from one read of the clock to the next while the program works
  std::uint32_t firstWakeLate;
};

void PrintTo(const FirstGapCase& c, std::ostream* out) { *out << c.name; }

display::MemoryDisplay* slowScreen = nullptr;
std::uint64_t slowReadStep = 0;
std::uint64_t slowScreenSeen = 0;
std::uint64_t slowExtra = 0;
std::uint64_t slowLast = 0;

// The virtual clock, and the time each read takes until the next wait.
std::uint64_t slowClock() {
  const std::uint64_t now = slowScreen->micros();
  if (now != slowScreenSeen) {
    slowScreenSeen = now;
    slowExtra = 0;
  }
  slowExtra += slowReadStep;
  slowLast = std::max(slowLast, now + slowExtra);
  return slowLast;
}

class NotePlayerFirstGapTest : public NotePlayerTest, public ::testing::WithParamInterface<FirstGapCase> {};

TEST_P(NotePlayerFirstGapTest, IsTheNoteLength) {
  const FirstGapCase& c = GetParam();
  slowScreen = &fixture.screen();
  slowReadStep = c.readStep;
  slowScreenSeen = slowExtra = slowLast = 0;
  platform::setClockSource(slowClock);
  if (c.keyReleased) fixture.screen().keyUp(start + 80, 'L');
  if (c.firstWakeLate) fixture.screen().stall(start + 160, c.firstWakeLate);
  NotePlayer::playLine("abcd");
  const auto& m = midi.messages();
  ASSERT_EQ(m.size(), 9u);
  for (std::size_t i = 1; i + 2 < m.size(); i += 2) {
    EXPECT_EQ(m[i + 1].time - m[i].time, 165u) << "note " << i / 2 << "'s length";
    EXPECT_EQ(m[i + 2].time - m[i].time, 165u) << "the gap after note " << i / 2;
  }
  platform::setClockSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotePlayerFirstGapTest,
    ::testing::Values(FirstGapCase{"OnTime", false, 0, 0}, FirstGapCase{"KeyReleased", true, 0, 0},
                      FirstGapCase{"FirstWakeLateBy5ms", false, 0, 5},
                      FirstGapCase{"FirstWakeLateBy15ms", false, 0, 15},
                      FirstGapCase{"SlowWork", false, 1000, 0},
                      FirstGapCase{"SlowWorkKeyReleased", true, 1000, 0},
                      FirstGapCase{"SlowWorkFirstWakeLateBy15ms", false, 1000, 15},
                      FirstGapCase{"SlowWorkKeyReleasedFirstWakeLateBy15ms", true, 1000, 15}),
    [](const auto& one) { return std::string(one.param.name); });

TEST_F(NotePlayerTest, BreakCutsTheNoteShortAndNoResumes) {
  auto& screen = fixture.screen();
  screen.breakDown(start + 50);
  screen.breakUp(start + 80);
  screen.keyPress(start + 100, 'N', 'n');  // "Stop ?" answered No
  bool asked = false;
  // Looks between the break at 50 and the answer at 100, while the question is on the screen.
  screen.call(start + 90, [&] {
    const display::MemoryWindow* box = screen.topPopup();
    asked = box && box->title == "Erreur";
  });
  NotePlayer::playLine("ab");
  EXPECT_TRUE(asked);
  const auto& m = midi.messages();
  // Has to hold before the indexing below: two notes mean that messages 1 to 3 exist.
  ASSERT_EQ(notesPlayed(), (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(m[2].time - m[1].time, 50u) << "the first note was cut short";
  EXPECT_GE(m[3].time - start, 100u) << "the second note waited for the answer";
}

TEST_F(NotePlayerTest, BreakAnsweredYesEndsTheProgram) {
  auto& screen = fixture.screen();
  screen.breakDown(start + 50);
  screen.keyPress(start + 100, VK_RETURN, 13);  // the default button: Oui
  screen.keyPress(start + 200, VK_RETURN, 13);  // the fatal error box's OK
  // The end of the process arrives here as an exception, so its status can be checked. A playLine
  // that returns normally is a failure.
  try {
    NotePlayer::playLine("abc");
    FAIL() << "the program went on";
  } catch (const testing_support::ProcessExit& exit) {
    EXPECT_EQ(exit.status, 128);
  }
}

}  // namespace
