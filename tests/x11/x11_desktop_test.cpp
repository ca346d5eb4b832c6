// What a real desktop asks of our windows beyond drawing: they keep what
// they hold when covered or resized, a pop-up that saves under gives it
// back unreported, the pointer is the desktop's arrow, the desktop can
// tell whose windows they are, the monitors come from XRandR, and a scaled
// desktop gets everything larger in the same units.

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "x11_fixture.h"

namespace x11test {
namespace {

using display::Color;
using display::Event;
using display::EventKind;
using display::Pixel;
using display::Rect;

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Pixel kWhitePixel = 0xFFFFFFFF;
constexpr Rect kWindow{20, 30, 400, 120};

bool anyExpose(const std::vector<Event>& events) {
  return std::any_of(events.begin(), events.end(), [](const Event& e) { return e.kind == EventKind::Expose; });
}

// Gives each test a white window holding text and a red square, so that lost or misplaced pixels
// show up when compared with an earlier reading.
class Keeping : public WithoutWindowManager {
 protected:
  void SetUp() override {
    WithoutWindowManager::SetUp();
    // A fatal failure in the base SetUp only returns from that function; without this check the
    // drawing below would go on with a fixture that was not set up.
    if (HasFatalFailure()) return;
    window = openTopLevel(kWindow);
    screen->fillRect(window, {0, 0, kWindow.width, kWindow.height}, kWhite);
    screen->drawText(window, 10, 10, "Allez \xE0 G\xE9n\xE9ral puis Lecture !", kBlack, true, kWhite, false,
                     {0, 0, kWindow.width, kWindow.height});
    screen->fillRect(window, {200, 50, 20, 20}, kRed);
    // Takes the events caused by opening the window, so that a test does not mistake a first
    // exposure for one of its own.
    collect(100);
  }
  std::vector<Pixel> shown() {
    settle();
    return probe->pixels(window, 0, 0, kWindow.width, kWindow.height);
  }
  display::NativeWindow window = 0;
};

TEST_F(Keeping, WhatAnotherWindowCoveredComesBackAndIsReported) {
  const std::vector<Pixel> before = shown();
  // The cover is placed in screen coordinates. Relative to the window it spans x 5 to 304 and y 5
  // to 84, which hides both the red square and the place where the blue one is about to be drawn.
  const unsigned long cover = probe->cover(kWindow.x + 5, kWindow.y + 5, 300, 80);
  // Drawn while covered: it shows once uncovered.
  screen->fillRect(window, {100, 60, 10, 10}, kBlue);
  // The fill must have reached the server before the cover goes, or the test would draw on a
  // visible window and prove nothing about covered drawing.
  settle();
  probe->uncover(cover);
  const std::vector<Event> events =
      collect(2000, [](const Event& e) { return e.kind == EventKind::Expose; });
  EXPECT_TRUE(anyExpose(events)) << "the uncovering is told, so that an idle window repaints";
  std::vector<Pixel> expected = before;
  // Only the blue square, x 100 to 109 and y 60 to 69, may differ from the first reading. Rows are
  // kWindow.width pixels long, so its first pixel is at 60 * 400 + 100 = 24100.
  for (int y = 60; y < 70; ++y)
    for (int x = 100; x < 110; ++x) expected[std::size_t(y * kWindow.width + x)] = 0xFF0000FF;
  EXPECT_TRUE(shown() == expected);
}

TEST_F(Keeping, AResizeKeepsTheTopLeftPartAndTheRestIsWhite) {
  const std::vector<Pixel> before = shown();
  const auto resized = [&](int width, int height) {
    tool("xdotool windowsize --sync " + std::to_string(window) + " " + std::to_string(width) + " " +
         std::to_string(height));
    // xdotool waits for the server's side of the resize; this waits until our side has taken the
    // matching Configure event, so that the next resize starts from a settled size.
    collect(2000, [&](const Event& e) {
      return e.kind == EventKind::Configure && e.rect.width == width && e.rect.height == height;
    });
  };
  // Shrinking cuts through the red square at (200, 50): only its top left 10 by 10 pixels lie
  // inside 210 by 60 and must survive. Growing back must not bring the rest of it again.
  resized(210, 60);
  resized(kWindow.width, kWindow.height);
  // The parts that grow back are shown from the store as their exposures
  // are taken.
  EXPECT_TRUE(anyExpose(collect(500)));
  const std::vector<Pixel> after = shown();
  for (int y = 0; y < kWindow.height; ++y)
    for (int x = 0; x < kWindow.width; ++x) {
      const std::size_t at = std::size_t(y * kWindow.width + x);
      const bool kept = x < 210 && y < 60;
      ASSERT_EQ(after[at], kept ? before[at] : kWhitePixel) << x << "," << y;
    }
}

TEST_F(Keeping, APopupThatSavesUnderGivesBackWhatItCoveredUnreported) {
  const std::vector<Pixel> before = shown();
  // A pop-up can go in two ways, and both must restore the window without an exposure. The hidden
  // round comes first.
  for (const bool destroyed : {false, true}) {
    // Relative to the window the pop-up covers x 150 to 269 and y 20 to 79, so the red square lies
    // under it and a failed restoration would be seen.
    const display::NativeWindow popup = screen->createWindow(
        {display::WindowKind::Popup, {kWindow.x + 150, kWindow.y + 20, 120, 60}, "", true});
    screen->showWindow(popup);
    screen->fillRect(popup, {0, 0, 120, 60}, {192, 192, 192});
    collect(100);
    if (destroyed)
      screen->destroyWindow(popup);
    else
      screen->hideWindow(popup);
    screen->flush();
    EXPECT_FALSE(anyExpose(collect(500))) << (destroyed ? "destroyed" : "hidden");
    EXPECT_TRUE(shown() == before) << (destroyed ? "destroyed" : "hidden");
    // The hidden pop-up still exists here; in the other round it is already destroyed and must not
    // be destroyed twice.
    if (!destroyed) screen->destroyWindow(popup);
  }
}

TEST_F(Keeping, ThePointerIsTheDesktopsArrowOrNothing) {
  // The point (600, 440) is bare screen: the window ends at x 419 and y 149.
  const std::vector<unsigned long> arrow = probe->themeArrowAt(600, 440);
  ASSERT_GT(arrow.size(), 2u);
  const int x = kWindow.x + 50;
  const int y = kWindow.y + 50;
  EXPECT_EQ(probe->pointerImageAt(x, y), arrow);
  EXPECT_NE(probe->pointerImageAt(600, 440), arrow) << "the bare screen's pointer is another";

  screen->setPointerShape(window, display::PointerShape::Hidden);
  settle();
  const std::vector<unsigned long> hidden = probe->pointerImageAt(x, y);
  // The two leading values are not pixels. The size is asserted first because all_of is true for
  // an empty range, which would pass for a hidden pointer.
  ASSERT_GT(hidden.size(), 2u);
  // The top byte of a pixel is its alpha; zero everywhere means that nothing of the pointer is
  // seen.
  EXPECT_TRUE(std::all_of(hidden.begin() + 2, hidden.end(), [](unsigned long p) { return (p >> 24) == 0; }));
  screen->setPointerShape(window, display::PointerShape::Arrow);
  settle();
  EXPECT_EQ(probe->pointerImageAt(x, y), arrow);
}

TEST_F(WithOpenbox, TheDesktopKnowsWhoseWindowsTheyAre) {
  const auto main = openTopLevel({10, 100, 400, 400});
  const auto popup = openPopup({120, 180, 200, 90});
  settle();
  // The buffer starts zeroed and gethostname is given one byte less, so the name stays terminated
  // even if it fills the space.
  char host[HOST_NAME_MAX + 1] = {};
  gethostname(host, sizeof host - 1);
  for (const auto window : {main, popup}) {
    EXPECT_EQ(probe->values(window, "_NET_WM_PID"), (std::vector<unsigned long>{unsigned(getpid())}));
    EXPECT_EQ(probe->hostName(window), host);
    // WM_CLASS holds two strings, each ended by a null: 9 + 9 = 18 bytes. The length is given
    // because a std::string made from the literal alone would stop at the first null.
    EXPECT_EQ(probe->bytes(window, "WM_CLASS"), std::string("tonebell\0Tonebell\0", 18));
  }
  EXPECT_EQ(probe->transientFor(popup), main);
  EXPECT_EQ(probe->transientFor(main), 0u);
  EXPECT_EQ(probe->bytes(popup, "_NET_WM_NAME"), "Vexalune : Tonebell 1") << "a pop-up goes by the main window's name";
}

TEST_F(WithoutWindowManager, MonitorsAreXRandRsOrTheWholeScreen) {
  std::vector<Rect> monitors = screen->monitors();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].width, 640);
  EXPECT_EQ(monitors[0].height, 480);
  // Splits the 640 by 480 screen into two halves side by side; the numbers after the slashes are
  // sizes in millimetres.
  tool("xrandr --setmonitor left 320/85x480/127+0+0 screen && xrandr --setmonitor right 320/85x480/127+320+0 none");
  monitors = screen->monitors();
  ASSERT_EQ(monitors.size(), 2u);
  // The order in which monitors are listed is not part of what is tested, so they are sorted from
  // left to right.
  std::sort(monitors.begin(), monitors.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
  EXPECT_EQ(monitors[0].x, 0);
  EXPECT_EQ(monitors[0].width, 320);
  EXPECT_EQ(monitors[1].x, 320);
  EXPECT_EQ(monitors[1].width, 320);
  EXPECT_EQ(monitors[1].height, 480);
}

// TONEBELL_SCALE=2: the screen's pixels are twice ours each way.
class Scaled : public ScreenTest {
 protected:
  void SetUp() override {
    // The variable is set before the servers start, and TearDown unsets it so that later tests in
    // this process do not inherit the scale.
    setenv("TONEBELL_SCALE", "2", 1);
    startServers(false);
  }
  void TearDown() override {
    unsetenv("TONEBELL_SCALE");
    ScreenTest::TearDown();
  }
};

TEST_F(Scaled, WindowsAndDrawingAreTwiceAsLarge) {
  EXPECT_EQ(screen->screenWidth(), 320);
  EXPECT_EQ(screen->screenHeight(), 240);
  const auto window = openTopLevel({10, 100, 200, 100});
  const Geometry placed = probe->geometry(window);
  EXPECT_EQ(placed.x, 20);
  EXPECT_EQ(placed.y, 200);
  EXPECT_EQ(placed.width, 400);
  EXPECT_EQ(placed.height, 200);
  const Rect area = screen->windowArea(window);
  EXPECT_EQ(area.x, 10);
  EXPECT_EQ(area.width, 200);

  screen->fillRect(window, {0, 0, 200, 100}, kWhite);
  screen->fillRect(window, {3, 4, 1, 1}, kRed);
  settle();
  // The probe reads real pixels. Our pixel (3, 4) covers 6 to 7 by 8 to 9, so in a block read from
  // (5, 7) it fills columns and rows 1 to 2, with a white ring that would show any spill.
  const std::vector<Pixel> pixels = probe->pixels(window, 5, 7, 4, 4);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const bool red = i >= 1 && i <= 2 && j >= 1 && j <= 2;
      EXPECT_EQ(pixels[std::size_t(j * 4 + i)], red ? 0xFFFF0000u : kWhitePixel) << i << "," << j;
    }
}

TEST_F(Scaled, TextTakesTheSameRoomInOurUnitsAndTwiceTheInk) {
  const display::FontMetrics metrics = screen->fontMetrics();
  EXPECT_GE(metrics.height, 14);
  EXPECT_LE(metrics.height, 16);
  const auto window = openTopLevel({10, 100, 200, 100});
  screen->fillRect(window, {0, 0, 200, 100}, kWhite);
  const int width = screen->textWidth("HHHH");
  screen->drawText(window, 0, 0, "HHHH", kBlack, true, kWhite, false, {0, 0, 200, 100});
  settle();
  const std::vector<Pixel> pixels = probe->pixels(window, 0, 0, 400, 200);
  // The bounds start inverted: if no ink is found, bottom and right stay -1 and the checks below
  // fail.
  int top = 200;
  int bottom = -1;
  int right = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      if (pixels[std::size_t(y * 400 + x)] != kWhitePixel) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        right = std::max(right, x);
      }
  EXPECT_GT(bottom - top + 1, metrics.height) << "capitals taller than a whole line at scale 1";
  EXPECT_LT(bottom, 2 * metrics.height);
  // The ink must end within one average character, two real pixels per unit, of the measured right
  // edge, and the next check keeps it from passing that edge.
  EXPECT_GT(right, 2 * width - 2 * metrics.averageWidth);
  EXPECT_LT(right, 2 * width);
}

TEST_F(Scaled, ThePointerAndExposuresComeInOurUnits) {
  const auto window = openTopLevel({10, 100, 200, 100});
  collect(200);
  // Twice (10, 100), plus (41, 31) into the window.
  const std::vector<Event> moves = collectDuring("xdotool mousemove 61 231", 2000, [](const Event& e) {
    return e.kind == EventKind::PointerMove;
  });
  ASSERT_FALSE(moves.empty());
  const Event& move = moves.back();
  ASSERT_EQ(move.kind, EventKind::PointerMove);
  EXPECT_EQ(move.window, window);
  // Halves are rounded down: 41 and 31 real pixels into the window give 20 and 15, and the screen
  // position (61, 231) gives (30, 115).
  EXPECT_EQ(move.x, 20);
  EXPECT_EQ(move.y, 15);
  EXPECT_EQ(move.rootX, 30);
  EXPECT_EQ(move.rootY, 115);

  probe->uncover(probe->cover(25, 205, 3, 3));  // the window's pixels 5 to 7
  const std::vector<Event> exposed = collect(2000, [](const Event& e) { return e.kind == EventKind::Expose; });
  ASSERT_TRUE(anyExpose(exposed));
  const Rect r = exposed.back().rect;
  // An exposed area is rounded outward instead: real pixels 5 to 7 touch our pixels 2 and 3, hence
  // a width of 2. Halving the width of 3 would give 1 and leave pixel 3 unpainted.
  EXPECT_EQ(r.x, 2);
  EXPECT_EQ(r.y, 2);
  EXPECT_EQ(r.width, 2);
  EXPECT_EQ(r.height, 2);
}

}  // namespace
}  // namespace x11test
