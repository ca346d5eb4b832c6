// Monitors and the pointer's shape on a memory screen of two monitors side
// by side, the primary one on the right: which monitor holds a window,
// where a message box goes, and what SetCursor shows.

#include <gtest/gtest.h>

#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

constexpr display::Rect kLeft{0, 0, 640, 480};
constexpr display::Rect kRight{640, 0, 640, 480};

LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// Two 640-pixel monitors share a 1280-wide screen. The primary is listed first although it lies on
// the right, so its left edge is 640, not 0.
class Monitors : public ::testing::Test {
 public:
  Monitors() {
    desktop.screen().setMonitors({kRight, kLeft});
    WNDCLASS c;
    c.windowProc = procedure;
    c.className = "Test.Main";
    RegisterClass(&c);
  }
  HWND openAt(int x, int y) {
    HWND window = CreateWindow("Test.Main", "Main", WS_OVERLAPPEDWINDOW, x, y, 400, 400, nullptr, nullptr, 0, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
  }
  static RECT monitorOf(HWND window, DWORD flags) {
    MONITORINFO info;
    EXPECT_TRUE(GetMonitorInfo(MonitorFromWindow(window, flags), &info));
    return info.monitor;
  }
  testing_support::DesktopFixture desktop{1280, 480};
};

TEST_F(Monitors, TheOneHoldingMostOfTheWindow) {
  struct Case {
    int x;
    int left;
  };
  // Wholly left, mostly left, mostly right, wholly right.
  for (const Case c : {Case{10, 0}, Case{400, 0}, Case{500, 640}, Case{700, 640}}) {
    HWND window = openAt(c.x, 100);
    EXPECT_EQ(monitorOf(window, MONITOR_DEFAULTTOPRIMARY).left, c.left) << c.x;
    DestroyWindow(window);
  }
}

TEST_F(Monitors, AWindowOnNoneGoesByTheFlags) {
  // Spans -900 to -500, touching neither monitor; the left one is nearer.
  HWND window = openAt(-900, 100);
  EXPECT_EQ(monitorOf(window, MONITOR_DEFAULTTONEAREST).left, 0);
  EXPECT_EQ(monitorOf(window, MONITOR_DEFAULTTOPRIMARY).left, 640);
  EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), 0u);
  EXPECT_EQ(monitorOf(nullptr, MONITOR_DEFAULTTOPRIMARY).left, 640);
  MONITORINFO info;
  EXPECT_FALSE(GetMonitorInfo(0, &info));
  // Handles count from 1 in the order given to setMonitors, so with two monitors 0 and 3 name none
  // and 1 is the primary.
  EXPECT_FALSE(GetMonitorInfo(3, &info));
  ASSERT_TRUE(GetMonitorInfo(1, &info));
  EXPECT_EQ(info.flags, DWORD(MONITORINFOF_PRIMARY));
}

TEST_F(Monitors, AMessageBoxIsCentredOnItsOwnersMonitor) {
  HWND owner = openAt(700, 100);
  RECT box{};
  auto& screen = desktop.screen();
  // Reads the box's rectangle while it is open; the Return 100 ms later closes it, and the checks
  // follow once MessageBox has returned.
  screen.call(screen.millis() + 100, [&] { GetWindowRect(GetParent(GetFocus()), &box); });
  screen.keyPress(screen.millis() + 200, VK_RETURN, 13);
  MessageBox(owner, "Stop ?", nullptr, MB_YESNO | MB_ICONHAND);
  const int centre = (box.left + box.right) / 2;
  // The middle of the right monitor is 640 + 320 = 960, give or take a pixel for halving.
  EXPECT_GE(centre, 640 + 320 - 1);
  EXPECT_LE(centre, 640 + 320 + 1);
}

TEST_F(Monitors, SetCursorShowsItsShapeOnTheWindowUnderThePointer) {
  HWND window = openAt(10, 100);
  auto& screen = desktop.screen();
  // The point lies inside the window, and the loop below lets the move be handled before the shape
  // is read.
  screen.pointerMove(screen.millis(), 200, 300);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  const auto shape = [&] { return screen.firstTopLevel()->pointer; };
  EXPECT_EQ(shape(), display::PointerShape::Arrow) << "every window starts with the arrow";
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  SetCursor(nullptr);
  EXPECT_EQ(shape(), display::PointerShape::Hidden);
  // The cursor was hidden just before, so the previous one returned is null.
  EXPECT_EQ(SetCursor(arrow), nullptr) << "the previous cursor";
  EXPECT_EQ(shape(), display::PointerShape::Arrow);
  DestroyWindow(window);
}

}  // namespace
