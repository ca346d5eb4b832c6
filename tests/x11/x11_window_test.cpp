// Windows on a real X server: where they land with and without openbox,
// what the window manager reads from them, and the events they report.

#include <algorithm>

#include "x11_fixture.h"
#include "x_framing_manager.h"

namespace x11test {
namespace {

using display::EventKind;
using display::Rect;

constexpr Rect kMainFrame{10, 100, 400, 400};

// Rect is compared member by member, and describe writes it for the failure messages.
bool sameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string describe(const Rect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

// The number after the first match of label, or -1 if the label is missing; stoi skips the blanks
// between and throws if no number follows. The search minds case, so "Width:" doesn't match
// "Border width:".
int field(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + label.size()));
}

TEST_F(WithOpenbox, FrameLandsOnTheOuterRectangleWithTheAreaInside) {
  const auto window = openTopLevel(kMainFrame);
  // The window's ancestor directly below the root: the manager's frame, or the window itself when
  // nothing has framed it.
  const unsigned long frame = probe->topLevelOf(window);
  ASSERT_NE(frame, window) << "openbox did not frame the window";

  const std::string info = tool("xwininfo -id " + std::to_string(frame));
  const int border = field(info, "Border width:");
  EXPECT_EQ(field(info, "Absolute upper-left X:") - border, kMainFrame.x) << info;
  EXPECT_EQ(field(info, "Absolute upper-left Y:") - border, kMainFrame.y) << info;
  // X gives a window's size without its border, so the border is added once for each side to get
  // the outer size.
  EXPECT_EQ(field(info, "Width:") + 2 * border, kMainFrame.width) << info;
  EXPECT_EQ(field(info, "Height:") + 2 * border, kMainFrame.height) << info;

  const display::FrameExtents extents = screen->frameExtents(window);
  // The property's order is left, right, top, bottom, not the order of a rectangle.
  EXPECT_EQ(probe->values(window, "_NET_FRAME_EXTENTS"),
            (std::vector<unsigned long>{unsigned(extents.left), unsigned(extents.right), unsigned(extents.top),
                                        unsigned(extents.bottom)}));
  EXPECT_GT(extents.top, extents.bottom) << "a caption bar above";

  // The outer rectangle less the frame: extents of 2, 3, 20 and 6 would leave 395x374 at 12, 120.
  const Rect expected{kMainFrame.x + extents.left, kMainFrame.y + extents.top,
                      kMainFrame.width - extents.left - extents.right,
                      kMainFrame.height - extents.top - extents.bottom};
  // The same area is asked of the server through the probe and then of the backend, so a mistake
  // in the backend's own record shows up.
  const Geometry client = probe->geometry(window);
  const Rect actual{client.x, client.y, client.width, client.height};
  EXPECT_TRUE(sameRect(actual, expected)) << describe(actual) << " " << describe(expected);
  EXPECT_TRUE(sameRect(screen->windowArea(window), expected)) << describe(screen->windowArea(window));
  EXPECT_TRUE(probe->viewable(window));
  // Puts the extents in the test report, since they depend on the openbox theme in use.
  RecordProperty("frame_extents", std::to_string(extents.left) + "," + std::to_string(extents.right) + "," +
                                      std::to_string(extents.top) + "," + std::to_string(extents.bottom));
}

// With no manager there is no frame, so the outer rectangle and the window's own area are the
// same.
TEST_F(WithoutWindowManager, TopLevelOpensBareAtItsPlace) {
  const auto window = openTopLevel(kMainFrame);
  EXPECT_EQ(probe->topLevelOf(window), window);
  const Geometry client = probe->geometry(window);
  EXPECT_TRUE(sameRect({client.x, client.y, client.width, client.height}, kMainFrame));
  EXPECT_TRUE(sameRect(screen->windowArea(window), kMainFrame));
  const display::FrameExtents extents = screen->frameExtents(window);
  EXPECT_EQ(extents.left + extents.right + extents.top + extents.bottom, 0);
  EXPECT_TRUE(probe->viewable(window));
}

TEST_F(WithoutWindowManager, FrameToldLateStillFitsTheOuterRectangle) {
  probe->pretendWindowManager();
  // Created but not shown, so what is checked is the fitting alone. No extents have been told yet,
  // and the window keeps the full 400 pixels of width.
  const auto window = screen->createWindow({display::WindowKind::TopLevel, kMainFrame, "late"});
  EXPECT_EQ(probe->geometry(window).width, kMainFrame.width) << "no answer: no frame known yet";
  // Left 2, right 3, top 20, bottom 6: 31 in all, 5 across and 26 down.
  probe->setFrameExtents(window, 2, 3, 20, 6);
  // Reading events is what lets the backend learn of the new extents. The result isn't checked
  // here, because the expectations below fail by themselves if the time runs out.
  waitUntil([&] {
    const display::FrameExtents told = screen->frameExtents(window);
    return told.left + told.right + told.top + told.bottom == 31;
  });
  const Geometry client = probe->geometry(window);
  // 400 - 5 = 395 wide and 400 - 26 = 374 high, so the window and its frame together fill the
  // outer rectangle again.
  EXPECT_EQ(client.width, kMainFrame.width - 5);
  EXPECT_EQ(client.height, kMainFrame.height - 26);
  const display::FrameExtents extents = screen->frameExtents(window);
  EXPECT_EQ(extents.left + extents.right + extents.top + extents.bottom, 31);
}

// A window manager that tells its frame only by framing the window: the
// window is fitted from the frame's geometry before showWindow returns.
TEST_F(WithoutWindowManager, FrameToldOnlyByReparentingFitsBeforeShowing) {
  // Must be running before the window is opened. As a local it ends with the test's body, before
  // TearDown closes the screen.
  const FramingManager manager(xvfb.display());
  ASSERT_TRUE(manager.running());
  const auto window = openTopLevel(kMainFrame);
  const unsigned long frame = probe->topLevelOf(window);
  ASSERT_NE(frame, window) << "not framed";
  const Geometry outer = probe->geometry(frame);
  EXPECT_TRUE(sameRect({outer.x, outer.y, outer.width, outer.height}, kMainFrame))
      << describe({outer.x, outer.y, outer.width, outer.height});
  constexpr int side = FramingManager::kSide;
  constexpr int caption = FramingManager::kCaption;
  // The side's thickness applies left, right and below, and the caption's above, so the height
  // loses one of each.
  const Rect expected{kMainFrame.x + side, kMainFrame.y + caption, kMainFrame.width - 2 * side,
                      kMainFrame.height - caption - side};
  const Geometry client = probe->geometry(window);
  EXPECT_TRUE(sameRect({client.x, client.y, client.width, client.height}, expected))
      << describe({client.x, client.y, client.width, client.height});
  EXPECT_TRUE(sameRect(screen->windowArea(window), expected)) << describe(screen->windowArea(window));
  const display::FrameExtents extents = screen->frameExtents(window);
  EXPECT_EQ(extents.left, side);
  EXPECT_EQ(extents.right, side);
  EXPECT_EQ(extents.top, caption);
  EXPECT_EQ(extents.bottom, side);
  // Includes events queued during showWindow, so a resize reported by then or within the next 300
  // ms fails the test.
  for (const display::Event& event : collect(300))
    EXPECT_NE(event.kind, EventKind::Configure) << "resized after showWindow returned: " << describe(event.rect);
}

TEST_F(WithOpenbox, WindowManagerReadsTitleClassProtocolsAndIcon) {
  const auto window = openTopLevel(kMainFrame);
  EXPECT_EQ(probe->bytes(window, "_NET_WM_NAME"), "Vexalune : Tonebell 1");
  EXPECT_EQ(probe->bytes(window, "WM_NAME"), "Vexalune : Tonebell 1");
  // The length is given because the text holds zero bytes: two names of 8 letters, each with its
  // terminator, make 18.
  EXPECT_EQ(probe->bytes(window, "WM_CLASS"), std::string("tonebell\0Tonebell\0", 18));
  EXPECT_TRUE(probe->hasDeleteProtocol(window));

  screen->setTitle(window, "Lecture \xC3\xA9t\xC3\xA9 \xE2\x82\xAC");  // "Lecture été €"
  // The probe reads over another connection, so the new title must have reached the server before
  // it looks.
  settle();
  EXPECT_EQ(probe->bytes(window, "_NET_WM_NAME"), "Lecture \xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
  // WM_NAME is Latin-1 here: U+00E9 becomes the byte E9, and the euro sign, which Latin-1 lacks,
  // becomes a question mark.
  EXPECT_EQ(probe->bytes(window, "WM_NAME"), "Lecture \xE9t\xE9 ?");
  // The literal is split because a hex escape takes every hex digit after it, and "ab" would be
  // read as part of the number.
  screen->setTitle(window, "\xFF" "ab\xC3");  // not UTF-8
  settle();
  // FF can't start a character and C3 lacks its second byte, so each becomes one question mark and
  // the letters between stay.
  EXPECT_EQ(probe->bytes(window, "WM_NAME"), "?ab?");

  // The icon at every size desktops show, each image after its side twice.
  const display::Pixel icon[] = {0xFFFF0000, 0x00000000, 0xFF00FF00, 0x800000FF};
  screen->setIcon(window, 2, 2, icon);
  settle();
  const std::vector<unsigned long> values = probe->values(window, "_NET_WM_ICON");
  std::vector<unsigned long> sides;
  // Steps from image to image: two values for the sides, then side times side pixels. The 16 image
  // takes 2 + 256 = 258 values, so the next starts at 258. The condition makes sure both sides can
  // be read.
  for (std::size_t at = 0; at + 1 < values.size(); at += 2 + values[at] * values[at + 1]) {
    ASSERT_EQ(values[at], values[at + 1]);
    sides.push_back(values[at]);
    const unsigned long side = values[at];
    // Enlarging repeats pixels, so the corners keep the exact colours of the 2 x 2 source,
    // transparency included.
    EXPECT_EQ(values[at + 2], 0xFFFF0000u) << "top-left at " << side;
    EXPECT_EQ(values[at + 2 + side * side - 1], 0x800000FFu) << "bottom-right at " << side;
  }
  EXPECT_EQ(sides, (std::vector<unsigned long>{16, 32, 48, 64, 128}));
}

TEST_F(WithOpenbox, PopupSitsExactlyAtItsRectangleAboveTheFrames) {
  const auto main = openTopLevel(kMainFrame);
  constexpr Rect kAlert{120, 180, 200, 90};
  const auto popup = openPopup(kAlert);
  // Override-redirect keeps the window manager from framing or moving the popup, which is why its
  // rectangle can be met exactly.
  EXPECT_EQ(probe->topLevelOf(popup), popup) << "not reparented";
  EXPECT_TRUE(probe->overrideRedirect(popup));
  EXPECT_TRUE(probe->viewable(popup));
  const Geometry placed = probe->geometry(popup);
  EXPECT_TRUE(sameRect({placed.x, placed.y, placed.width, placed.height}, kAlert));
  EXPECT_TRUE(sameRect(screen->windowArea(popup), kAlert));
  EXPECT_EQ(screen->frameExtents(popup).top, 0);

  const std::vector<unsigned long> order = probe->stacking();
  // The list holds the root's children, so the main window has to be looked up by its frame.
  const auto frameAt = std::find(order.begin(), order.end(), probe->topLevelOf(main));
  const auto popupAt = std::find(order.begin(), order.end(), popup);
  // Both must be found before they are compared, since a missing popup would give end(), which is
  // past the frame and would pass.
  ASSERT_NE(frameAt, order.end());
  ASSERT_NE(popupAt, order.end());
  // The server lists the lowest window first, so a later place means higher up.
  EXPECT_GT(popupAt, frameAt);
}

TEST_F(WithOpenbox, ShowingReportsNoExposureButUncoveringDoes) {
  const auto main = openTopLevel(kMainFrame);
  // Besides the check, this reads the queue empty, so an exposure seen later comes from the popup.
  for (const display::Event& event : collect(300))
    EXPECT_NE(event.kind, EventKind::Expose) << "the first mapping's exposure came through";

  const Rect area = screen->windowArea(main);
  // Lies wholly within the main window's area, so all of it is uncovered when the popup goes.
  constexpr Rect kCover{100, 200, 60, 40};
  const auto popup = openPopup(kCover);
  screen->destroyWindow(popup);
  // Sends the request on its way now, before the test starts waiting for its effect.
  screen->flush();
  Rect exposed{0, 0, 0, 0};
  bool any = false;
  for (const display::Event& event : collect(kWaitMs, [](const display::Event& e) { return e.kind == EventKind::Expose; })) {
    if (event.kind != EventKind::Expose) continue;
    EXPECT_EQ(event.window, main);
    exposed = event.rect;
    any = true;
  }
  ASSERT_TRUE(any);
  // The uncovered rectangle must come as one exposure, so another within 200 ms is a failure.
  for (const display::Event& event : collect(200, [](const display::Event& e) { return e.kind == EventKind::Expose; }))
    ADD_FAILURE() << "a second exposure " << describe(event.rect);
  // An exposure is told in the window's own coordinates: with the area at 12, 120 the cover at
  // 100, 200 would be reported at 88, 80.
  EXPECT_TRUE(sameRect(exposed, {kCover.x - area.x, kCover.y - area.y, kCover.width, kCover.height}))
      << describe(exposed);
}

TEST_F(WithOpenbox, MovesAndResizesReportTheScreenArea) {
  const auto window = openTopLevel(kMainFrame);
  // Waits for a Configure of the given size and returns its rectangle, then goes on until the
  // backend's area agrees with the server's. Without the second wait, a position the manager
  // reports later could still change the area under the checks.
  const auto settled = [&](int width, int height) {
    Rect last{};
    for (const display::Event& event : collect(kWaitMs, [&](const display::Event& e) {
           return e.kind == EventKind::Configure && e.rect.width == width && e.rect.height == height;
         }))
      if (event.kind == EventKind::Configure) last = event.rect;
    // The window manager's own note may follow the server's.
    waitUntil([&] {
      const Geometry now = probe->geometry(window);
      return sameRect(screen->windowArea(window), {now.x, now.y, now.width, now.height});
    });
    return last;
  };

  tool("xdotool windowsize --sync " + std::to_string(window) + " 300 200");
  Rect reported = settled(300, 200);
  Geometry actual = probe->geometry(window);
  EXPECT_TRUE(sameRect(reported, {actual.x, actual.y, 300, 200})) << describe(reported);
  EXPECT_TRUE(sameRect(screen->windowArea(window), {actual.x, actual.y, actual.width, actual.height}))
      << describe(screen->windowArea(window));

  tool("xdotool windowmove --sync " + std::to_string(window) + " 50 60");
  // A move keeps the size, so there is no new width to wait for; the test polls until the
  // backend's area matches the server's.
  waitUntil([&] {
    actual = probe->geometry(window);
    return sameRect(screen->windowArea(window), {actual.x, actual.y, 300, 200});
  });
  actual = probe->geometry(window);
  // Where the manager puts the client for 50, 60 isn't fixed here. It must have left its first x,
  // and the backend must agree with the probe about the new place.
  EXPECT_NE(actual.x, kMainFrame.x + screen->frameExtents(window).left) << "did not move";
  EXPECT_TRUE(sameRect(screen->windowArea(window), {actual.x, actual.y, 300, 200}))
      << describe(screen->windowArea(window)) << " at " << actual.x << "," << actual.y;
}

TEST_F(WithOpenbox, MinimizedWindowHasAnEmptyAreaUntilRestored) {
  const auto window = openTopLevel(kMainFrame);
  const Rect shown = screen->windowArea(window);
  // Runs the command and returns the Configure that has the given width, reading events while the
  // command is still waiting for its own --sync.
  const auto configured = [&](const std::string& command, int width) {
    // Starts at -1 so that a missing event can't pass for the empty area of a minimized window,
    // whose width and height are 0.
    Rect last{-1, -1, -1, -1};
    for (const display::Event& event : collectDuring(command, kWaitMs, [&](const display::Event& e) {
           return e.kind == EventKind::Configure && e.rect.width == width;
         }))
      if (event.kind == EventKind::Configure) last = event.rect;
    return last;
  };
  // Minimizing is reported as a Configure of width 0, and windowArea must give the same until the
  // window is restored.
  const Rect minimized = configured("xdotool windowminimize --sync " + std::to_string(window), 0);
  EXPECT_EQ(minimized.width, 0);
  EXPECT_EQ(minimized.height, 0);
  EXPECT_EQ(screen->windowArea(window).width, 0);

  const Rect restored = configured("xdotool windowactivate --sync " + std::to_string(window), shown.width);
  // The event can come before the position has settled, so the area is polled until it is back
  // where it was before minimizing.
  waitUntil([&] { return sameRect(screen->windowArea(window), shown); });
  EXPECT_TRUE(sameRect(restored, shown)) << describe(restored);
  EXPECT_TRUE(sameRect(screen->windowArea(window), shown)) << describe(screen->windowArea(window));
}

}  // namespace
}  // namespace x11test
