// The text console on the main window of the memory screen: 8-pixel
// glyphs, 16-pixel rows.

#include <gtest/gtest.h>

#include <string>

#include "main_window/main_window.h"
#include "app/program_classes.h"
#include "platform/win/win.h"
#include "screen/text_console.h"
#include "support/desktop_fixture.h"

namespace {

// Checks where printing leaves the console's print position, and whether ink shows on the memory
// screen. A real main window is opened for each test and handed to the console, so wrapping and
// scrolling depend on that window's current client area. Expected values are therefore worked out
// from the client size, not fixed, except where a test first resizes the window. The console is
// reached through static calls, and position and pixels are read back separately, since either
// could be wrong alone.
class TextConsoleTest : public ::testing::Test {
 protected:
  TextConsoleTest() {
    // The window class has to be registered before the window can be created, and the console
    // needs the open window's handle and surface.
    ProgramClasses::registerAll(1);
    MainWindow::open();
    TextConsole::setUp(MainWindow::handle(), MainWindow::surface());
  }

  RECT client() const {
    RECT r;
    GetClientRect(MainWindow::handle(), &r);
    return r;
  }
  int width() const { return client().right; }
  int height() const { return client().bottom; }
  // Top of the last whole row; leftover pixels below it belong to no row. A height of 100 gives 6
  // rows, so 80.
  int maxY() const { return (height() / 16 - 1) * 16; }

  // Whether the console's area holds ink in the given cell (client coordinates).
  bool inkAt(int x, int y, int w = 8, int h = 16) {
    // The screen is read in its own coordinates, so the client origin is converted first. Any
    // pixel other than opaque white counts as ink.
    POINT origin{0, 0};
    ClientToScreen(MainWindow::handle(), &origin);
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (fixture.screen().pixel(origin.x + i, origin.y + j) != 0xFFFFFFFFu) return true;
    return false;
  }

  // Reaches the second-to-last row at most: a line end there scrolls and leaves the position where
  // it was.
  void moveTo(int row) {
    TextConsole::clear();
    for (int i = 0; i < row; ++i) TextConsole::endLine();
  }

  void resize(int clientWidth, int clientHeight) {
    // The native area holds the non-client parts too: the two scroll bars.
    fixture.screen().resize(fixture.screen().millis(), clientWidth + 16, clientHeight + 16);
    // Looking for a message, without removing one, lets the window take in the new size before the
    // test reads its client area.
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }

  // As a member it is built before the constructor's body runs, so the desktop exists when the
  // window opens.
  testing_support::DesktopFixture fixture;
};

TEST_F(TextConsoleTest, StartsWhiteAtTheTopLeft) {
  EXPECT_EQ(TextConsole::printPosition().x, 0);
  EXPECT_EQ(TextConsole::printPosition().y, 0);
  EXPECT_FALSE(inkAt(0, 0, width(), height()));
  TextConsole::print("A");
  EXPECT_TRUE(inkAt(0, 0));
  EXPECT_EQ(TextConsole::printPosition().x, 8);
}

TEST_F(TextConsoleTest, EmptyTextChangesNothingAndEmptyLineOnlyEndsIt) {
  TextConsole::print("ab");
  TextConsole::print("");
  EXPECT_EQ(TextConsole::printPosition().x, 16);
  TextConsole::printLine("");
  EXPECT_EQ(TextConsole::printPosition().x, 0);
  EXPECT_EQ(TextConsole::printPosition().y, 16);
}

TEST_F(TextConsoleTest, WrapsAfterTheLastCharacterThatFits) {
  // A width of 382 fits 47 characters; the 48th would end at 384, so it starts the next row.
  const int fit = width() / 8;
  const std::string text(std::size_t(fit + 3), 'w');
  TextConsole::print(text);
  EXPECT_TRUE(inkAt((fit - 1) * 8, 0));
  EXPECT_TRUE(inkAt(0, 16));
  EXPECT_EQ(TextConsole::printPosition().x, 3 * 8);
  EXPECT_EQ(TextConsole::printPosition().y, 16);
}

TEST_F(TextConsoleTest, TextTouchingTheRightEdgeStaysOnItsRow) {
  resize(200, 200);
  ASSERT_EQ(width(), 200);
  TextConsole::clear();
  TextConsole::print(std::string(25, 'e'));  // exactly 200 pixels
  EXPECT_EQ(TextConsole::printPosition().x, 200);
  EXPECT_EQ(TextConsole::printPosition().y, 0);
}

TEST_F(TextConsoleTest, CharactersPrintedOneAtATimeNeverWrap) {
  // 80 characters need 640 pixels. Once past width - 16, each is pulled back to that x and drawn
  // over the one before, ending 8 further on.
  for (int i = 0; i < 80; ++i) TextConsole::printChar('c');
  EXPECT_EQ(TextConsole::printPosition().y, 0);
  EXPECT_EQ(TextConsole::printPosition().x, width() - 16 + 8);
}

TEST_F(TextConsoleTest, LineEndOnSecondToLastRowScrollsOnce) {
  const int secondToLast = maxY() - 16;
  moveTo(secondToLast / 16);
  ASSERT_EQ(TextConsole::printPosition().y, secondToLast);
  TextConsole::print("Z");
  TextConsole::endLine();
  EXPECT_EQ(TextConsole::printPosition().y, secondToLast);
  EXPECT_TRUE(inkAt(0, secondToLast - 16)) << "the text moved up one row";
  EXPECT_FALSE(inkAt(0, secondToLast, width(), height() - secondToLast)) << "the rows below are blank";
}

TEST_F(TextConsoleTest, LineEndOnLastRowScrollsTwice) {
  const int secondToLast = maxY() - 16;
  moveTo(secondToLast / 16);
  TextConsole::printChar(13);  // a carriage return alone reaches the last row
  ASSERT_EQ(TextConsole::printPosition().y, maxY());
  TextConsole::print("Z");
  TextConsole::endLine();
  EXPECT_EQ(TextConsole::printPosition().y, secondToLast);
  EXPECT_TRUE(inkAt(0, maxY() - 32)) << "the text moved up two rows";
  EXPECT_FALSE(inkAt(0, secondToLast, width(), height() - secondToLast));
}

TEST_F(TextConsoleTest, LineFeedAloneStaysOnItsRow) {
  moveTo(2);
  TextConsole::print("ab");
  TextConsole::printChar(10);
  EXPECT_EQ(TextConsole::printPosition().x, 0);
  EXPECT_EQ(TextConsole::printPosition().y, 32);
}

TEST_F(TextConsoleTest, ControlCodesDrawAsGlyphs) {
  // 10 and 13 are left out because they move the position instead of drawing.
  for (int code : {9, 8, 7, 0, 27, 127}) TextConsole::printChar(code);
  EXPECT_EQ(TextConsole::printPosition().x, 6 * 8);
  EXPECT_TRUE(inkAt(0, 0, 48, 16));
}

TEST_F(TextConsoleTest, PrintPositionIsPulledBackIntoASmallerArea) {
  moveTo(10);
  TextConsole::print(std::string(20, 'p'));  // x = 160, y = 160
  resize(100, 100);
  // The position (160, 160) now lies outside the area, so it becomes (84, 84) before the character
  // is drawn, and x ends at 92.
  TextConsole::print("q");
  EXPECT_EQ(TextConsole::printPosition().x, 100 - 16 + 8) << "x = W - L, then the character";
  EXPECT_TRUE(inkAt(100 - 16, 100 - 16, 8, 16)) << "y = H - 2A";
}

// Each character takes a row of its own, so that the print ends; the
// rows scroll as on a wide area, and the line's end scrolls twice on the
// last row, leaving the last three characters at the top.
TEST_F(TextConsoleTest, AreaNarrowerThanACharacterStillEndsAPrint) {
  // 4 / 8 leaves room for no character at all, so wrapping must still move on by one each time.
  resize(4, 100);
  TextConsole::print("abc");
  EXPECT_EQ(TextConsole::printPosition().x, 0);
  EXPECT_EQ(TextConsole::printPosition().y, 3 * 16) << "a row for each of three";
  TextConsole::printLine("defgh");
  EXPECT_EQ(TextConsole::printPosition().x, 0);
  EXPECT_EQ(TextConsole::printPosition().y, maxY() - 16);
  // The cell is 4 wide here, as the usual 8 would reach past the client area.
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(inkAt(0, row * 16, 4, 16)) << "row " << row;
  EXPECT_FALSE(inkAt(0, 3 * 16, 4, height() - 3 * 16));
}

TEST_F(TextConsoleTest, PrintCancelsAPendingRepaint) {
  InvalidateRect(MainWindow::handle(), nullptr, true);
  TextConsole::print("x");
  MSG msg;
  // WM_PAINT is reported only while part of the window is invalid. A repaint left pending would
  // blank the text just printed.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(TextConsoleTest, ClearBlanksAndGoesHome) {
  TextConsole::printLine("hello");
  // Leaves the position at (40, 16), so that clearing has both coordinates to reset.
  TextConsole::print("world");
  TextConsole::clear();
  EXPECT_FALSE(inkAt(0, 0, width(), height()));
  EXPECT_EQ(TextConsole::printPosition().x, 0);
  EXPECT_EQ(TextConsole::printPosition().y, 0);
}

}  // namespace
