// Lecture on the memory screen with the MIDI recorder, in a folder of its own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "main_window/main_window.h"
#include "app/program_classes.h"
#include "platform/midi/midi_recorder.h"
#include "platform/win/desktop_state.h"
#include "platform/win/win.h"
#include "player/card_playback.h"
#include "player/midi_port.h"
#include "player/startup_folder.h"
#include "screen/text_console.h"
#include "support/desktop_fixture.h"
#include "support/lecture_setup.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder as current folder, a desktop and a recorder in place of the
// MIDI output. CardPlayback blocks until it is over, so a test first schedules its keys, clicks
// and looks at the screen by the memory screen's clock, then calls it and examines what was
// recorded.
class CardPlaybackTest : public ::testing::Test {
 protected:
  CardPlaybackTest() {
    // mkdtemp writes the final name over the six X, so this has to be a writable array.
    char pattern[] = "/tmp/tonebell-card-XXXXXX";
    folder = mkdtemp(pattern);
    previous = fs::current_path();
    fs::current_path(folder);
    platform::useMidiRecorder(midi);
    testing_support::setUpForLecture();
    start = fixture.screen().millis();
  }

  ~CardPlaybackTest() override {
    // The current folder belongs to the whole process, so it is put back for the next test, and
    // before the folder is removed.
    fs::current_path(previous);
    fs::remove_all(folder);
  }

  void writeCard(const std::string& bytes) {
    // Binary mode keeps line ends and control characters exactly as given. The temporary stream
    // closes at the end of the statement, so the file is complete before playback reads it.
    std::ofstream(folder / "tonebell.txt", std::ios::binary) << bytes;
  }

  // The card lines as the port saw them: the notes after each program change.
  std::vector<std::string> linesPlayed() const {
    std::vector<std::string> lines;
    for (const auto& m : midi.messages()) {
      if (m.bytes[0] == 0xC0) lines.emplace_back();
      // Turns the note number back into a character, so that a test can compare with the letters
      // of its card. It relies on a program change having come first: back() on an empty vector is
      // undefined.
      if (m.bytes[0] == 0x90) lines.back() += char(m.bytes[1]);
    }
    return lines;
  }

  // True when every pixel of the client area is opaque white. The screen is read in screen
  // coordinates, hence the conversion of the origin.
  bool consoleBlank() {
    POINT origin{0, 0};
    ClientToScreen(MainWindow::handle(), &origin);
    RECT client;
    GetClientRect(MainWindow::handle(), &client);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x)
        if (fixture.screen().pixel(origin.x + x, origin.y + y) != 0xFFFFFFFFu) return false;
    return true;
  }

  // The text the open alert shows.
  static std::string alertText() {
    // Takes the first static control that has a parent. With no alert open the result is empty,
    // which a test can tell from an alert still showing.
    for (HWND w : win::allWindows())
      if (w->parent && w->windowClass->name == "STATIC") return w->text;
    return {};
  }

  testing_support::DesktopFixture fixture;
  platform::MidiRecorder midi;
  fs::path folder;
  fs::path previous;
  std::uint32_t start = 0;
};

TEST_F(CardPlaybackTest, PlaysEveryCardLineThenWaitsForAStop) {
  // A comma splits a line in two, except between quotes, which are themselves not played. Ctrl-Z
  // after Z is played as a note, while the one at the start of a line adds nothing.
  writeCard("ab,c\r\n\"d,e\",f\nZ\x1A\n\x1A");
  // The nine notes last about 1.5 s at 165 ms each, so both the look at 30 s and the Esc at 60 s
  // fall in the final wait.
  fixture.screen().keyPress(start + 60000, VK_ESCAPE, 27);
  bool echoed = false;
  fixture.screen().call(start + 30000, [&] { echoed = !consoleBlank(); });
  CardPlayback();
  EXPECT_EQ(linesPlayed(), (std::vector<std::string>{"ab", "c", "d,e", "f", "Z\x1A"}));
  EXPECT_TRUE(echoed) << "the echo stays during the final wait";
  EXPECT_GE(fixture.screen().millis(), start + 60000) << "the wait ended at the Esc";
  EXPECT_TRUE(consoleBlank());
  EXPECT_EQ(TextConsole::printPosition().y, 0);
}

// While the tune plays nothing repaints, and the window keeps its pixels:
// what was echoed before the window was uncovered or resized is all there
// afterwards, in the final wait too.
TEST_F(CardPlaybackTest, UncoveringOrResizingWhilePlayingErasesNothing) {
  // Twenty notes of 165 ms last 3.3 s: the events from 1000 to 2000 ms come while the tune plays,
  // those from 5000 ms on in the final wait.
  writeCard("abcdefghijklmnopqrst\n");
  auto& screen = fixture.screen();
  POINT origin{0, 0};
  ClientToScreen(MainWindow::handle(), &origin);
  RECT client;
  GetClientRect(MainWindow::handle(), &client);
  const display::Rect area = screen.windows().front().area;
  std::vector<display::Pixel> echoed;
  const auto pixels = [&] {
    std::vector<display::Pixel> out;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) out.push_back(screen.pixel(origin.x + x, origin.y + y));
    return out;
  };
  const auto lost = [&] {
    const std::vector<display::Pixel> now = pixels();
    std::size_t count = 0;
    // Counts the inked pixels of the earlier picture that have changed since. Pixels that were
    // white are left out, so notes echoed between the two pictures do not count as a loss.
    for (std::size_t i = 0; i < echoed.size(); ++i) count += echoed[i] != 0xFFFFFFFFu && now[i] != echoed[i];
    return count;
  };
  // Starts at a value that fails the test, so a scheduled check that never ran cannot pass for
  // zero pixels lost.
  std::size_t lostPlaying = 99;
  std::size_t lostWaiting = 99;
  screen.call(start + 1000, [&] {
    echoed = pixels();
    EXPECT_FALSE(consoleBlank()) << "something was echoed";
  });
  screen.expose(start + 1010, {area.x, area.y, area.width, area.height});
  screen.resize(start + 1020, area.width + 20, area.height + 5);
  // The window returns to its first size before the check, because the pixels are compared place
  // by place over the client area measured at the start.
  screen.resize(start + 1030, area.width, area.height);
  screen.call(start + 2000, [&] { lostPlaying = lost(); });
  // Takes a new reference picture, now with all twenty notes echoed.
  screen.call(start + 5000, [&] { echoed = pixels(); });
  screen.expose(start + 5010, {area.x, area.y, area.width, area.height});
  screen.resize(start + 5020, area.width + 20, area.height + 5);
  screen.resize(start + 5030, area.width, area.height);
  screen.call(start + 6000, [&] { lostWaiting = lost(); });
  screen.keyPress(start + 7000, VK_ESCAPE, 27);
  CardPlayback();
  EXPECT_EQ(lostPlaying, 0u);
  EXPECT_EQ(lostWaiting, 0u) << "in the final wait";
  EXPECT_TRUE(consoleBlank()) << "the end of the tune still clears";
}

TEST_F(CardPlaybackTest, EscSkipsTheRestOfOneCardLineOnly) {
  writeCard("abcdefgh\nxy\n");
  // This Esc comes during the first note; a, b and c are still heard and the remaining five
  // letters are dropped. The second line plays in full, and the Esc at 10 s serves the final wait.
  fixture.screen().keyPress(start + 10, VK_ESCAPE, 27);
  fixture.screen().keyPress(start + 10000, VK_ESCAPE, 27);
  CardPlayback();
  EXPECT_EQ(linesPlayed(), (std::vector<std::string>{"abc", "xy"}));
}

TEST_F(CardPlaybackTest, LectureAgainReadsTheFileAgainWithItsChanges) {
  writeCard("a\n");
  // The click falls within the first playback, which must still record its line.
  fixture.screen().buttonDown(start, display::Button::Left, 5, 5);
  fixture.screen().buttonUp(start + 5, display::Button::Left, 5, 5);
  fixture.screen().keyPress(start + 1000, VK_ESCAPE, 27);
  CardPlayback();
  writeCard("bc\n");
  // The clock has moved on during the first playback, so the next key is timed from the present
  // and not from start.
  fixture.screen().keyPress(fixture.screen().millis() + 1000, VK_ESCAPE, 27);
  CardPlayback();
  // The recorder was not reset in between, so the lines of both playbacks are here in order.
  EXPECT_EQ(linesPlayed(), (std::vector<std::string>{"a", "bc"}));
}

TEST_F(CardPlaybackTest, EmptyFileOrLoneCtrlZPlaysNothing) {
  for (const char* content : {"", "\x1A"}) {
    // Both contents share one recorder, so it is emptied before each round.
    midi.reset();
    writeCard(content);
    fixture.screen().keyPress(fixture.screen().millis() + 100, VK_ESCAPE, 27);
    CardPlayback();
    EXPECT_TRUE(midi.messages().empty()) << "content size " << std::string(content).size();
  }
}

TEST_F(CardPlaybackTest, MissingFileAlertsUntilItsButtonIsChosen) {
  auto& screen = fixture.screen();
  std::vector<std::string> texts;
  screen.call(start + 100, [&] { texts.push_back(alertText()); });
  // Esc must leave the alert open: the text read at 300 ms has to be the same kind as at 100 ms,
  // and would be empty had the box closed. Return at 400 ms closes it.
  screen.keyPress(start + 200, VK_ESCAPE, 27);
  screen.call(start + 300, [&] { texts.push_back(alertText()); });
  screen.keyPress(start + 400, VK_RETURN, 13);
  CardPlayback();
  // The alert shows the folder in Windows form: /tmp/x becomes C:\tmp\x\tonebell.txt.
  const std::string expectedPath = "C:" + [&] {
    std::string p = folder.string();
    for (char& c : p)
      if (c == '/') c = '\\';
    return p;
  }() + "\\tonebell.txt";
  ASSERT_EQ(texts.size(), 2u);
  for (const std::string& text : texts) {
    EXPECT_NE(text.find("Il manque la carte musicale"), std::string::npos) << text;
    EXPECT_NE(text.find(expectedPath), std::string::npos) << text << " should hold " << expectedPath;
  }
  EXPECT_TRUE(midi.messages().empty());
  EXPECT_EQ(screen.topPopup(), nullptr);
  EXPECT_TRUE(consoleBlank());
}

TEST_F(CardPlaybackTest, MissingFilePathWithABarStaysOnOneLine) {
  const fs::path barred = folder / "a|b";
  fs::create_directory(barred);
  fs::current_path(barred);
  // Taken again after the change of folder, because the fixture's setup ran while the parent was
  // current.
  StartupFolder::capture();
  std::string text;
  fixture.screen().call(start + 100, [&] { text = alertText(); });
  fixture.screen().keyPress(start + 200, VK_RETURN, 13);
  CardPlayback();
  // The path is looked for in one piece, so a bar replaced by a line break would make this fail.
  EXPECT_NE(text.find("a|b\\tonebell.txt"), std::string::npos) << text;
}

// The folder's letters that have no Windows-1252 form show as "?"; its card
// file plays all the same.
TEST_F(CardPlaybackTest, FolderWithoutAWindows1252NameShowsQuestionMarks) {
  // Six letters, two bytes each in UTF-8. The alert must show six question marks, one for each
  // letter and not for each byte.
  const fs::path music = folder / "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0";  // Музыка
  fs::create_directory(music);
  fs::current_path(music);
  StartupFolder::capture();
  std::string text;
  fixture.screen().call(start + 100, [&] { text = alertText(); });
  fixture.screen().keyPress(start + 200, VK_RETURN, 13);
  CardPlayback();
  std::string parent = "C:" + folder.string();
  for (char& c : parent)
    if (c == '/') c = '\\';
  EXPECT_EQ(text, "Il manque la carte musicale\n" + parent + "\\??????\\tonebell.txt");

  // The folder now gets a card, which shows that the question marks stay in the displayed text and
  // the file is still found under its real name.
  std::ofstream(music / "tonebell.txt", std::ios::binary) << "ab\n";
  fixture.screen().keyPress(fixture.screen().millis() + 1000, VK_ESCAPE, 27);
  CardPlayback();
  EXPECT_EQ(linesPlayed(), (std::vector<std::string>{"ab"}));
}

// Something does exist under the card's name in both halves, but it is no regular file, so each
// playback ends in the alert that Return closes.
TEST_F(CardPlaybackTest, FolderAndFifoCountAsMissing) {
  fs::create_directory(folder / "tonebell.txt");
  fixture.screen().keyPress(start + 100, VK_RETURN, 13);
  CardPlayback();
  fs::remove(folder / "tonebell.txt");
  // The folder had to go first, as mkfifo fails on an existing name. A blocking open of a FIFO
  // without a writer does not return, so a hang here would mean that it was opened like an
  // ordinary file.
  ASSERT_EQ(mkfifo((folder / "tonebell.txt").c_str(), 0600), 0);
  fixture.screen().keyPress(fixture.screen().millis() + 100, VK_RETURN, 13);
  CardPlayback();
  EXPECT_TRUE(midi.messages().empty());
}

// A card file in UTF-8 plays its bytes as ever, and one line on stderr,
// once for the whole file, says how to convert it; other files say nothing.
TEST_F(CardPlaybackTest, AUtf8CardFileIsToldOnceAndPlaysItsBytes) {
  const std::string told =
      "tonebell: tonebell.txt looks like UTF-8; it is read as Windows-1252 (convert it with: iconv -f UTF-8 -t "
      "WINDOWS-1252)\n";
  // Past the reader's 2048-byte chunks, with a sequence across their edge.
  std::string longUtf8;
  std::vector<std::string> longPlayed;
  for (int i = 0; i < 20; ++i) {
    longUtf8 += std::string(99, 'a') + "\n";
    longPlayed.push_back(std::string(99, 'a'));
  }
  // Twenty lines of 100 bytes and 47 letters make 2047 bytes, so C3 is the last byte of the first
  // 2048-byte chunk and A9 the first of the next.
  longUtf8 += std::string(47, 'b') + "\xC3\xA9\n";
  longPlayed.push_back(std::string(47, 'b') + "C)");
  // The notes carry the low 7 bits of each byte: C3 gives 43 (C), A9 gives 29 (a closing bracket),
  // E9 gives 69 (i). That is why accented letters come back as other characters in played.
  const struct {
    const char* what;
    std::string card;
    std::vector<std::string> played;
    std::string told;
  } cases[] = {
      {"UTF-8", "caf\xC3\xA9,x\nno\xC3\xABl\n", {"caf\x43)", "x", "no\x43+l"}, told},
      {"long UTF-8", longUtf8, longPlayed, told},
      {"Windows-1252", "\xE9\xE0\n", {"i`"}, ""},
      {"ASCII", "do\nre\n", {"do", "re"}, ""},
  };
  for (const auto& c : cases) {
    midi.reset();
    writeCard(c.card);
    // The long card has 2029 notes, about 335 s at 165 ms each, so the Esc has to come well after
    // that or it would cut a line short.
    fixture.screen().keyPress(fixture.screen().millis() + 700000, VK_ESCAPE, 27);
    testing::internal::CaptureStderr();
    CardPlayback();
    // The whole of stderr is compared, so a second copy of the line would fail as well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told) << c.what;
    EXPECT_EQ(linesPlayed(), c.played) << c.what;
  }
}

// Both end the program through the fatal error box, and one line on stderr
// says why. The program ends once, so each case has its own desktop.
struct FatalCase {
  const char* name;
  const char* card;  // the file's bytes, or nullptr for a file whose reading fails
  // What is heard before the error: the lines ahead of the faulty one are played.
  std::vector<std::string> played;
  // The low 8 bits of the error number: 62 stays 62, and -2 becomes 254.
  int status;
  std::string told;
};

// A case shows as its name, the same in every build, not as its bytes.
void PrintTo(const FatalCase& c, std::ostream* out) { *out << c.name; }

// The base fixture takes no parameter, so the parameter interface is added beside it.
class CardFileFatalError : public CardPlaybackTest, public testing::WithParamInterface<FatalCase> {};

TEST_P(CardFileFatalError, IsToldOnStderrBesideTheBox) {
  const FatalCase& c = GetParam();
  if (c.card)
    writeCard(c.card);
  else
    fs::create_symlink("/proc/self/mem", folder / "tonebell.txt");  // reading at 0 fails
  fixture.screen().keyPress(start + 2000, VK_RETURN, 13);  // the fatal error box
  testing::internal::CaptureStderr();
  int status = -1;
  // The end of the process arrives here as an exception carrying the status. If playback merely
  // returned, status would stay at -1 and the comparison would fail.
  try {
    CardPlayback();
  } catch (const testing_support::ProcessExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(linesPlayed(), c.played);
  EXPECT_EQ(midi.closes(), 1) << "the end of the process closes the MIDI output, so that its notes stop";
}

// The case names become part of the test names, where GoogleTest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    CardPlayback, CardFileFatalError,
    testing::Values(
        FatalCase{"LastLineWithoutLineEnd", "ab\ncd", {"ab"}, 62,
                  "tonebell: tonebell.txt: the last line has no line end (error 62)\n"},
        FatalCase{"ReadFails", nullptr, {}, 254,
                  "tonebell: tonebell.txt: cannot be read: Input/output error (error -2)\n"}),
    [](const testing::TestParamInfo<FatalCase>& param) { return param.param.name; });

// However the process ends, the MIDI output is closed first (the mapper
// then turns its notes off); an end during the fatal error box keeps the
// error's status.
TEST_F(CardPlaybackTest, EveryEndClosesTheOutputAndTheFatalErrorKeepsItsStatus) {
  struct Case {
    const char* what;
    const char* card;
    // Counted in ms from the present. 250 falls in the second note, which runs from 165 to 330;
    // 2000 comes after the two notes of ab, with the error box open and no key to close it.
    std::uint32_t endAfter;
    int status;
  } const cases[] = {
      {"the session ends in the middle of a note", "abcdef\n", 250, 0},
      {"the session ends during the fatal error box", "ab\ncd", 2000, 62},
  };
  for (const Case& c : cases) {
    // The case before has closed the output and left its count and messages in the recorder, so
    // the recorder is emptied and installed and the port opened again before each round.
    midi.reset();
    platform::useMidiRecorder(midi);
    MidiPort::open();
    writeCard(c.card);
    fixture.screen().endSession(fixture.screen().millis() + c.endAfter);
    int status = -1;
    try {
      CardPlayback();
    } catch (const testing_support::ProcessExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(midi.closes(), 1) << c.what;
    EXPECT_FALSE(midi.messages().empty()) << c.what;
  }
}

}  // namespace
