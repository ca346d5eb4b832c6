// The menu bar of the program, started from its entry on the memory screen,
// in a start-up folder of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "main_window/main_window.h"
#include "platform/win/desktop_state.h"
#include "platform/win/menu_look.h"
#include "platform/win/menu_object.h"
#include "platform/win/win.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Drives the whole program with a script of timed input and checks what it shows, plays and
// returns. A test first queues clicks, keys, callbacks and close requests at times in
// milliseconds, then program.run() works through them and gives the exit status. The window exists
// only while the program runs, so places on the screen are worked out inside callbacks, and what a
// callback sees is kept in local variables for checks after the run. Cards have to be written
// before the run, into the temporary start-up folder.
constexpr int kEdge = 2;  // of the drop-down, then items 20 pixels high
constexpr int kItemHeight = 20;

class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/tonebell-menu-XXXXXX";
    folder_ = mkdtemp(pattern);
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  ~TemporaryFolder() {
    // The working directory belongs to the whole process, so it is set back before the folder is
    // removed; later tests would otherwise start in a directory that is gone.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  // Binary mode keeps the line ends as given. The stream is a temporary that closes at the end of
  // the statement, so the card is complete on disk when this returns.
  void writeCard(const std::string& bytes) { std::ofstream(folder_ / "tonebell.txt", std::ios::binary) << bytes; }

 private:
  fs::path folder_;
  fs::path previous_;
};

class MenuProgramTest : public ::testing::Test {
 public:
  display::MemoryDisplay& screen() { return program.screen(); }

  // Places on the screen, known once the program has opened its window.
  static POINT titleCentre(int title) {
    // The title boxes are relative to the window's native area, so its origin is added to get
    // screen coordinates.
    HWND window = MainWindow::handle();
    const RECT box = win::menuTitleBoxes(window)[std::size_t(title)];
    return {window->nativeArea.x + (box.left + box.right) / 2, window->nativeArea.y + (box.top + box.bottom) / 2};
  }
  // Needs an open drop-down; without one it gives the screen's corner (0, 0). Item 1 is centred 2
  // + 20 + 10 = 32 pixels below the top of the popup.
  POINT itemCentre(int item) {
    const display::MemoryWindow* popup = screen().topPopup();
    if (!popup) return {0, 0};
    return {popup->area.x + popup->area.width / 2, popup->area.y + kEdge + item * kItemHeight + kItemHeight / 2};
  }
  POINT inClient() {
    return {program.clientLeft() + 200, program.clientTop() + 200};
  }
  void click(std::uint32_t at, POINT p) { screen().click(at, p.x, p.y); }
  // Chooses an item with the mouse: a click on the title, then one on the item.
  void chooseByMouse(std::uint32_t at, int title, int item) {
    // The lambdas copy their arguments because they run after this method has returned. With at =
    // 100 the title is clicked at 110.
    screen().call(at, [=, this] { click(at + 10, titleCentre(title)); });
    // A second callback is needed because the drop-down, and so the item's place, exists only
    // after the first click was handled. With at = 100 the item is clicked at 210.
    screen().call(at + 100, [=, this] { click(at + 110, itemCentre(item)); });
  }
  // The key code of a letter is its capital, the character typed is the small letter: 'g' gives
  // code 'G'. Only the title needs Alt; once its menu is open the bare letter picks the item.
  void altThen(std::uint32_t at, char title, char item) {
    screen().keyPress(at, title - 'a' + 'A', title, display::ModAlt);
    screen().keyPress(at + 10, item - 'a' + 'A', item);
  }
  bool rowInked(int row) { return program.inked(program.clientLeft(), program.clientTop() + 16 * row, 300, 16); }
  // Counts the messages that begin with C0, the MIDI program change on the first channel. The
  // player sends one per line, so this is the number of card lines started.
  int programChanges() const {
    const auto bytes = program.midiBytes();
    return int(std::count_if(bytes.begin(), bytes.end(), [](const std::string& m) { return m.rfind("C0", 0) == 0; }));
  }
  // Finds the message of an alert as the first child window of class STATIC; the result is empty
  // when there is none.
  static std::string alertText() {
    for (HWND w : win::allWindows())
      if (w->parent && w->windowClass->name == "STATIC") return w->text;
    return {};
  }

  // Declared before the program so that the working directory is already changed when the program
  // is built, and changed back only after it is destroyed.
  TemporaryFolder folder;  // the start-up folder
  testing_support::ProgramRun program;
};

TEST_F(MenuProgramTest, TheBarHoldsGeneralAndAideWithTheirItems) {
  // A failed ASSERT inside the lambda leaves only the lambda. This flag, set on its last line,
  // shows that the callback ran and got to its end.
  bool checked = false;
  screen().call(100, [&] {
    HMENU bar = GetMenu(MainWindow::handle());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->items.size(), 2u);
    // The byte E9 is an accented e in the Windows Western code page. The letter after & is the one
    // that opens the menu with Alt.
    const std::string titles[] = {" &G\xE9n\xE9ral", "&Aide"};
    const std::vector<std::pair<std::string, std::uintptr_t>> items[] = {
        {{"&Lecture", 1}, {"&Fin", 2}},
        {{"&Aide", 5}, {"A &Propos", 6}},
    };
    for (std::size_t t = 0; t < 2; ++t) {
      const MenuItem& title = bar->items[t];
      EXPECT_EQ(title.text, titles[t]);
      EXPECT_EQ(title.flags, UINT(MF_POPUP));
      ASSERT_NE(title.popup, nullptr);
      std::vector<std::pair<std::string, std::uintptr_t>> seen;
      for (const MenuItem& item : title.popup->items) {
        // MF_STRING is 0, so equality rules out every other flag.
        EXPECT_EQ(item.flags, UINT(MF_STRING)) << item.text << ": no separators, no sub-menus";
        seen.emplace_back(item.text, item.id);
      }
      EXPECT_EQ(seen, items[t]);
    }
    checked = true;
  });
  screen().closeRequest(200);
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(checked);
}

TEST_F(MenuProgramTest, FinByMouseQuitsWithStatusZero) {
  // No close request is queued here, so the run can end with status 0 only through the item.
  chooseByMouse(100, 0, 1);
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(screen().windows().empty()) << "the window and the menu are gone";
}

TEST_F(MenuProgramTest, AltGThenFQuitsWithStatusZero) {
  altThen(100, 'g', 'f');
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(screen().windows().empty());
}

TEST_F(MenuProgramTest, LecturePlaysTheCardOnce) {
  folder.writeCard("A\n");
  altThen(100, 'g', 'l');
  // Starts at -1 so that a callback that never ran is not mistaken for a count.
  int changesWhilePlaying = -1;
  // The single note starts near 110 and lasts 165 ms, so at 1000 the command has finished playing
  // and is waiting for a key.
  screen().call(1000, [&] { changesWhilePlaying = programChanges(); });
  screen().keyPress(1100, VK_ESCAPE, 27);  // ends the wait after the card
  screen().closeRequest(2000);
  EXPECT_EQ(program.run(), 0);
  EXPECT_EQ(changesWhilePlaying, 1);
  EXPECT_EQ(programChanges(), 1);
}

TEST_F(MenuProgramTest, AideShowsTheHelpTextOnce) {
  chooseByMouse(100, 1, 0);
  bool shown = false;
  bool clearedAfter = false;
  screen().call(500, [&] { shown = rowInked(2) && rowInked(3); });
  // The click that dismisses the help is placed in a callback because the client area is known
  // only with the window open.
  screen().call(600, [&] { click(610, inClient()); });
  screen().call(1000, [&] {
    // Starts from true and stays so only if each of the first ten rows is blank.
    clearedAfter = true;
    for (int row = 0; row < 10; ++row) clearedAfter = clearedAfter && !rowInked(row);
  });
  screen().closeRequest(1100);
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(clearedAfter);
}

TEST_F(MenuProgramTest, AProposShowsTheAboutBoxOnce) {
  altThen(100, 'a', 'p');
  std::string text;
  bool goneAfter = false;
  screen().call(500, [&] { text = alertText(); });
  screen().keyPress(600, VK_RETURN, '\r');
  screen().call(1000, [&] { goneAfter = screen().topPopup() == nullptr; });
  screen().closeRequest(1100);
  EXPECT_EQ(program.run(), 0);
  EXPECT_NE(text.find("Tonebell"), std::string::npos) << text;
  EXPECT_TRUE(goneAfter);
}

TEST_F(MenuProgramTest, AMenuClosedWithoutAChoiceRunsNothing) {
  // The card is there so that a Lecture started by mistake would show up as a program change.
  folder.writeCard("A\n");
  screen().call(100, [&] { click(110, titleCentre(0)); });
  screen().call(200, [&] { click(210, inClient()); });
  screen().keyPress(300, 'A', 'a', display::ModAlt);
  // The first Escape closes the drop-down, the second leaves the menu bar.
  screen().keyPress(400, VK_ESCAPE, 27);
  screen().keyPress(410, VK_ESCAPE, 27);
  bool untouched = false;
  screen().call(1000, [&] {
    untouched = screen().topPopup() == nullptr && rowInked(0) && !rowInked(1) && programChanges() == 0;
  });
  screen().closeRequest(1100);
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(untouched) << "no alert, the hint still there, no help text, nothing played";
}

TEST_F(MenuProgramTest, AClickOnTheBarDuringLectureOpensTheMenuAfterIt) {
  folder.writeCard("ABCDEFGH\n");
  altThen(100, 'g', 'l');
  // In the middle of a note, so the button is up again at the next stop poll.
  screen().call(300, [&] { click(400, titleCentre(1)); });
  bool closedDuringCommand = false;
  int notesBeforeEsc = 0;
  // Eight notes of 165 ms from 110 end near 1430, so by 2500 the card is over and the command
  // still waits for its key.
  screen().call(2500, [&] {
    closedDuringCommand = screen().topPopup() == nullptr;
    for (const std::string& m : program.midiBytes()) notesBeforeEsc += m.rfind("90", 0) == 0;
  });
  screen().keyPress(3000, VK_ESCAPE, 27);
  bool openedAfter = false;
  screen().call(3100, [&] {
    const display::MemoryWindow* popup = screen().topPopup();
    const RECT box = win::menuTitleBoxes(MainWindow::handle())[1];
    // The drop-down lines up with the left edge of its title, which tells that it is Aide's and
    // not Général's.
    openedAfter = popup && popup->area.x == MainWindow::handle()->nativeArea.x + box.left;
    // An item chosen now runs as usual.
    click(3200, itemCentre(1));
  });
  std::string about;
  screen().call(3400, [&] { about = alertText(); });
  screen().keyPress(3500, VK_RETURN, '\r');
  screen().closeRequest(3600);
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(closedDuringCommand);
  EXPECT_EQ(notesBeforeEsc, 8) << "the click did not stop the card";
  EXPECT_TRUE(openedAfter);
  EXPECT_NE(about.find("Tonebell"), std::string::npos) << "A Propos was carried out";
}

TEST_F(MenuProgramTest, ACloseRequestDuringLectureWaitsAndQuitsAfterIt) {
  folder.writeCard("ABCD\n");
  altThen(100, 'g', 'l');
  screen().closeRequest(300);
  bool stillOpen = false;
  // The four notes end near 770; at 1500 only the wait for a key keeps the command, and with it
  // the window, alive.
  screen().call(1500, [&] { stillOpen = IsWindow(MainWindow::handle()); });
  screen().keyPress(2000, VK_ESCAPE, 27);  // ends the wait after the card
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(stillOpen) << "the close waited for the command";
  EXPECT_GE(screen().millis(), 2000u);
  int notes = 0;
  for (const std::string& m : program.midiBytes()) notes += m.rfind("90", 0) == 0;
  EXPECT_EQ(notes, 4);
}


// However long the command plays, a close made early in it is not lost to
// the polls that let every waiting message through after 100 s.
TEST_F(MenuProgramTest, ACloseEarlyInALongLectureQuitsAfterIt) {
  constexpr int kNotes = 764;  // 126 s
  std::string card;
  for (int i = 0; i < kNotes; ++i) card += char('A' + i % 26);
  folder.writeCard(card + "\n");
  altThen(100, 'g', 'l');
  screen().closeRequest(5000);
  // The L key comes at 110 and each note takes 165 ms: 110 + 764 * 165 = 126170, well past the 100
  // s mark.
  const std::uint32_t end = 110 + kNotes * 165;
  screen().keyPress(end + 1000, VK_ESCAPE, 27);  // ends the wait after the card
  EXPECT_EQ(program.run(), 0);
  int notes = 0;
  for (const std::string& m : program.midiBytes()) notes += m.rfind("90", 0) == 0;
  EXPECT_EQ(notes, kNotes);
  EXPECT_GE(screen().millis(), end + 1000);
}

// The menu opened from the keyboard while a note plays holds the tune; the
// note after it is whole, however long the menu stayed open.
TEST_F(MenuProgramTest, TheNoteAfterAMenuOpenedDuringLectureLastsItsTime) {
  folder.writeCard("ABCDEFGHIJKL\n");
  altThen(100, 'g', 'l');
  // Pressed during the third note, which sounds from about 440 to 605.
  screen().keyPress(500, 'G', 'g', display::ModAlt);
  bool menuOpen = false;
  screen().call(1500, [&] { menuOpen = screen().topPopup() != nullptr; });
  screen().keyPress(2500, VK_ESCAPE, 27);
  screen().keyPress(2510, VK_ESCAPE, 27);
  screen().keyPress(6000, VK_ESCAPE, 27);  // ends the wait after the card
  screen().closeRequest(6100);
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(menuOpen);
  // Keeps the notes that start from 2400 on, shortly before the Escapes at 2500 and 2510. A note
  // begun while the menu was still open in that span would come first and fail the check against
  // 2510.
  std::vector<std::uint32_t> noteOns;
  for (const auto& m : program.midi().messages())
    if (m.bytes[0] == 0x90 && m.time >= 2400) noteOns.push_back(m.time);
  ASSERT_GE(noteOns.size(), 3u);
  EXPECT_NEAR(double(noteOns[0]), 2510.0, 1.0) << "the tune goes on when the menu closes, at that time";
  for (std::size_t k = 1; k < noteOns.size(); ++k)
    EXPECT_NEAR(double(noteOns[k] - noteOns[k - 1]), 165.0, 1.0) << "note " << k << " after the menu";
}

// While a box of the program is open, a close request for the main window
// is ignored, as for a window its box disables: under a window manager the
// box, a pop-up it does not manage, never has its focus, and Alt+F4 or the
// close box on the frame reach the main window. Once the box has closed,
// they act on the program again.
struct BoxCase {
  const char* name;
  const char* card;  // none: no card file
  void (*open)(MenuProgramTest&);  // at 100, the box open by 300
  void (*answer)(MenuProgramTest&);  // at 400
  std::uint32_t commandOver;  // the command has returned to the main loop
};

const BoxCase kBoxCases[] = {
    {"APropos", nullptr, [](MenuProgramTest& f) { f.altThen(100, 'a', 'p'); },
     [](MenuProgramTest& f) { f.screen().keyPress(400, VK_RETURN, '\r'); }, 500},
    {"MissingCardFile", nullptr, [](MenuProgramTest& f) { f.altThen(100, 'g', 'l'); },
     [](MenuProgramTest& f) { f.screen().keyPress(400, VK_RETURN, '\r'); }, 500},
    {"StopQuestion", "ABCD\n",
     [](MenuProgramTest& f) {
       f.altThen(100, 'g', 'l');
       f.screen().breakDown(200);
       f.screen().breakUp(230);
     },
     [](MenuProgramTest& f) {
       f.screen().keyPress(400, 'N', 'n');  // goes on
       f.screen().keyPress(1500, VK_ESCAPE, 27);  // ends the wait after the card
     },
     1600},
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class CloseWhileABoxIsOpenTest : public MenuProgramTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(CloseWhileABoxIsOpenTest, IsIgnoredAndTheNextOneQuits) {
  const BoxCase& c = GetParam();
  if (c.card) folder.writeCard(c.card);
  c.open(*this);
  bool boxOpen = false;
  screen().call(300, [&] { boxOpen = screen().topPopup() != nullptr; });
  screen().closeRequest(350);
  c.answer(*this);
  bool goesOn = false;
  screen().call(c.commandOver + 500,
                [&] { goesOn = IsWindow(MainWindow::handle()) && screen().topPopup() == nullptr; });
  const std::uint32_t close = c.commandOver + 600;
  screen().closeRequest(close);
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(boxOpen);
  EXPECT_TRUE(goesOn) << "the program went on after the box";
  EXPECT_GE(screen().millis(), close) << "the close after the box quits";
}

INSTANTIATE_TEST_SUITE_P(EveryBox, CloseWhileABoxIsOpenTest, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& c) { return std::string(c.param.name); });

}  // namespace
