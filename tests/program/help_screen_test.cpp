// The help screen on the memory screen.

#include <gtest/gtest.h>

#include "app/help_screen.h"
#include "main_window/main_window.h"
#include "app/program_classes.h"
#include "platform/win/win.h"
#include "screen/text_console.h"
#include "support/desktop_fixture.h"

namespace {

// Opens the main window with its console and notes the time. HelpScreen blocks until a mouse
// button ends it, so the tests schedule the button and any look at the rows before calling it.
class HelpScreenTest : public ::testing::Test {
 protected:
  HelpScreenTest() {
    ProgramClasses::registerAll(1);
    MainWindow::open();
    TextConsole::setUp(MainWindow::handle(), MainWindow::surface());
    start = fixture.screen().millis();
  }

  bool rowInked(int row) {
    POINT origin{0, 0};
    ClientToScreen(MainWindow::handle(), &origin);
    RECT client;
    GetClientRect(MainWindow::handle(), &client);
    // A text row is 16 pixels high: row 1 covers y = 16 to 31 of the client area.
    for (int y = row * 16; y < row * 16 + 16; ++y)
      for (int x = 0; x < client.right; ++x)
        if (fixture.screen().pixel(origin.x + x, origin.y + y) != 0xFFFFFFFFu) return true;
    return false;
  }

  testing_support::DesktopFixture fixture;
  std::uint32_t start = 0;
};

TEST_F(HelpScreenTest, ShowsTheTextFromTheSecondRowUntilAButtonEndsIt) {
  auto& screen = fixture.screen();
  screen.resize(start, 600 + 16, 420 + 16);  // room for every row
  MSG pending;
  // Gives the resize due at start a chance to be handled before HelpScreen draws, and leaves
  // messages in the queue.
  PeekMessage(&pending, nullptr, 0, 0, PM_NOREMOVE);
  std::vector<bool> rows;
  screen.call(start + 100, [&] {
    for (int row = 0; row < 20; ++row) rows.push_back(rowInked(row));
  });
  // The Esc comes 100 ms before the click, so the time at which HelpScreen returns tells which of
  // the two ended it.
  screen.keyPress(start + 200, VK_ESCAPE, 27);
  screen.click(start + 300, 5, 5, display::Button::Middle);  // outside the window
  HelpScreen();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_FALSE(rows[0]) << "the first row stays empty";
  EXPECT_TRUE(rows[1]);
  EXPECT_GE(screen.millis(), start + 300) << "the key did not end the wait";
  EXPECT_FALSE(rowInked(1)) << "cleared afterwards";
  EXPECT_EQ(TextConsole::printPosition().x, 0);
  EXPECT_EQ(TextConsole::printPosition().y, 0);
  // The key and the click wait for the main loop.
  MSG msg;
  // Looks for key messages alone and does not remove what it finds; the Esc must still be queued.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, WPARAM(VK_ESCAPE));
}

TEST_F(HelpScreenTest, AButtonAlreadyDownEndsItAtOnce) {
  fixture.screen().buttonDown(start, display::Button::Right, 300, 300);
  HelpScreen();
  // The button goes down at start itself, so the wait may take 1 ms at most.
  EXPECT_LE(fixture.screen().millis(), start + 1);
  EXPECT_FALSE(rowInked(1));
}

TEST_F(HelpScreenTest, AQuickClickWhileTheWaitSleepsStillEndsIt) {
  auto& screen = fixture.screen();
  // The button is down for 1 ms, long after the wait began, so a look at its present state alone
  // could miss it. The screen must still end within 100 ms.
  screen.buttonDown(start + 5003, display::Button::Left, 100, 100);
  screen.buttonUp(start + 5004, display::Button::Left, 100, 100);
  // Bounds the run in case the click goes unnoticed.
  screen.setTimeLimit(start + 60000);
  HelpScreen();
  EXPECT_LT(screen.millis(), start + 5100);
}

TEST_F(HelpScreenTest, TooSmallAreaScrollsTheFirstRowsOff) {
  auto& screen = fixture.screen();
  // The client area is 96 pixels high, 6 rows of 16; the other 16 pixels belong to the frame.
  screen.resize(start, 200 + 16, 96 + 16);
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  // Six rows for twenty-four rows of text: the last ones stay, above the
  // print position on the second-to-last row.
  std::vector<bool> rows;
  int printRow = -1;
  screen.call(start + 100, [&] {
    for (int row = 0; row < 6; ++row) rows.push_back(rowInked(row));
    // The position is in pixels: 64 / 16 gives the expected row 4.
    printRow = TextConsole::printPosition().y / 16;
  });
  screen.click(start + 200, 100, 100);
  HelpScreen();
  EXPECT_EQ(printRow, 4);
  EXPECT_EQ(rows, (std::vector<bool>{false, true, true, true, false, false}))
      << "the empty row of step 14, then the three rows of the last line";
}

}  // namespace
