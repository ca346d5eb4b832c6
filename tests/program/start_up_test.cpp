// The program from its entry on the memory screen: the window as it opens,
// the main loop and the ways the program ends.

#include <gtest/gtest.h>

#include "main_window/keyboard_buffer.h"
#include "main_window/main_window.h"
#include "platform/win/win.h"
#include "support/program_run.h"

using testing_support::ProgramRun;

TEST(StartUp, OpensTheWindowWithCaptionHintAndScrollBars) {
  ProgramRun program;
  auto& screen = program.screen();
  bool checked = false;
  screen.call(100, [&] {
    checked = true;
    const display::MemoryWindow* window = screen.firstTopLevel();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->outer.x, 10);
    EXPECT_EQ(window->outer.y, 100);
    EXPECT_EQ(window->outer.width, 400);
    EXPECT_EQ(window->outer.height, 400);
    EXPECT_EQ(window->title, "Vexalune : Tonebell 1");
    EXPECT_TRUE(window->hasIcon);

    RECT frame;
    GetWindowRect(MainWindow::handle(), &frame);
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.top, 100);
    EXPECT_EQ(frame.right - frame.left, 400);
    EXPECT_EQ(frame.bottom - frame.top, 400);
    EXPECT_EQ(GetScrollPos(MainWindow::handle(), SB_HORZ), 0);
    EXPECT_EQ(GetScrollPos(MainWindow::handle(), SB_VERT), 0);

    // The hint's first letter at the very top-left, on white.
    const int left = program.clientLeft();
    const int top = program.clientTop();
    EXPECT_TRUE(program.inked(left, top, 8, 16));
    EXPECT_EQ(screen.pixel(left, top), 0xFFFFFFFFu);
    const int hintWidth = 30 * 8;
    EXPECT_TRUE(program.inked(left + hintWidth - 8, top, 8, 16));
    EXPECT_FALSE(program.inked(left + hintWidth, top, 100, 16));
    EXPECT_FALSE(program.inked(left, top + 16, 300, 200));
  });
  screen.closeRequest(200);
  EXPECT_EQ(program.run(), 0);
  EXPECT_TRUE(checked);
  EXPECT_EQ(program.screen().windows().size(), 0u) << "the window is destroyed at quit";
}

TEST(StartUp, KeysTypedWhileIdleCollectUpToFortyEight) {
  ProgramRun program;
  auto& screen = program.screen();
  for (int i = 0; i < 49; ++i) screen.keyPress(100 + std::uint32_t(i) * 10, 'A', 'a' + i % 26);
  screen.call(1000, [] {
    EXPECT_EQ(KeyboardBuffer::size(), 48);
    const auto oldest = KeyboardBuffer::take();
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->value, 'b') << "the first key was dropped";
    EXPECT_EQ(oldest->word & 0xFF, 'b');
  });
  screen.closeRequest(1100);
  EXPECT_EQ(program.run(), 0);
}

TEST(StartUp, SpecialKeysEnterTheBufferAsMinusTheirCode) {
  ProgramRun program;
  auto& screen = program.screen();
  screen.keyPress(100, VK_LEFT);
  screen.keyPress(110, VK_F1);
  screen.keyPress(120, VK_ESCAPE, 27);
  screen.keyPress(130, VK_SHIFT);
  screen.breakDown(140);
  screen.breakUp(150);
  screen.call(500, [] {
    std::vector<int> values;
    while (auto entry = KeyboardBuffer::take()) values.push_back(entry->value);
    EXPECT_EQ(values, (std::vector<int>{-VK_LEFT, -VK_F1, 27, -VK_CANCEL}));
  });
  screen.closeRequest(600);
  EXPECT_EQ(program.run(), 0);
}

TEST(StartUp, RepaintBlanksTheTextAndNothingRedrawsIt) {
  ProgramRun program;
  auto& screen = program.screen();
  int left = 0;
  int top = 0;
  screen.call(100, [&] {
    left = program.clientLeft();
    top = program.clientTop();
    ASSERT_TRUE(program.inked(left, top, 240, 16));
  });
  screen.expose(200, {0, 0, 640, 480});
  screen.call(300, [&] {
    EXPECT_FALSE(program.inked(left, top, 382, 339)) << "the hint is gone, the area white";
  });
  screen.closeRequest(400);
  EXPECT_EQ(program.run(), 0);
}

TEST(StartUp, DraggedThumbStaysWhereDroppedAndArrowsDoNothing) {
  ProgramRun program;
  auto& screen = program.screen();
  // Native area at (11, 120), 398 x 375; menu bar rows 0-19 when a menu is
  // set; the vertical bar is the last 16 columns above the horizontal bar.
  int barX = 0;
  int barTop = 0;
  int barBottom = 0;
  screen.call(50, [&] {
    RECT client;
    GetClientRect(MainWindow::handle(), &client);
    barX = program.clientLeft() + client.right + 8;
    barTop = program.clientTop();
    barBottom = program.clientTop() + client.bottom;
  });
  screen.call(60, [&] {
    screen.click(100, barX, barTop + 4);         // the up arrow
    screen.click(200, barX, barBottom - 4);      // the down arrow
    screen.click(300, barX, barBottom - 40);     // the bar below the thumb
    screen.pointerMove(400, barX, barTop + 24);  // onto the thumb
    screen.buttonDown(410, display::Button::Left, barX, barTop + 24);
    screen.pointerMove(420, barX, barTop + 100);
    screen.buttonUp(430, display::Button::Left, barX, barTop + 100);
  });
  screen.call(350, [] { EXPECT_EQ(GetScrollPos(MainWindow::handle(), SB_VERT), 0); });
  screen.call(600, [] {
    const int position = GetScrollPos(MainWindow::handle(), SB_VERT);
    EXPECT_GT(position, 0);
    EXPECT_LT(position, 1000);
  });
  screen.closeRequest(700);
  EXPECT_EQ(program.run(), 0);
}

// The thumb follows the pointer pixel for pixel: a drag of d pixels along a
// track of t pixels drops it at d * 1000 / t, on either bar.
TEST(StartUp, DraggedThumbFollowsThePointerExactly) {
  struct Drag {
    int bar;
    int pixels;
  };
  for (const Drag drag : {Drag{SB_VERT, 1}, Drag{SB_VERT, 30}, Drag{SB_HORZ, 1}, Drag{SB_HORZ, 30}}) {
    SCOPED_TRACE(std::string(drag.bar == SB_VERT ? "vertical" : "horizontal") + " by " +
                 std::to_string(drag.pixels));
    ProgramRun program;
    auto& screen = program.screen();
    int expected = -1;
    screen.call(50, [&] {
      RECT client;
      GetClientRect(MainWindow::handle(), &client);
      const bool vertical = drag.bar == SB_VERT;
      // Arrows and thumb are as long as the bar is thick, 16 pixels.
      const int track = (vertical ? client.bottom : client.right) - 3 * 16;
      expected = drag.pixels * 1000 / track;
      const int left = program.clientLeft();
      const int top = program.clientTop();
      // The middle of the thumb at position 0, just after the first arrow.
      const int x = vertical ? left + client.right + 8 : left + 24;
      const int y = vertical ? top + 24 : top + client.bottom + 8;
      const int dx = vertical ? 0 : drag.pixels;
      const int dy = vertical ? drag.pixels : 0;
      screen.pointerMove(100, x, y);
      screen.buttonDown(110, display::Button::Left, x, y);
      screen.pointerMove(120, x + dx, y + dy);
      screen.buttonUp(130, display::Button::Left, x + dx, y + dy);
    });
    screen.call(300, [&] { EXPECT_EQ(GetScrollPos(MainWindow::handle(), drag.bar), expected); });
    screen.closeRequest(400);
    EXPECT_EQ(program.run(), 0);
  }
}
