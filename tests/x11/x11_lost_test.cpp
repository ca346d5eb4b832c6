// A screen that cannot be had, or that goes away: a reason instead of a
// screen, and one DisplayLost after which every call does nothing, without
// Xlib ending the process or a wait spinning or hanging.

#include <sys/stat.h>

#include <cstdlib>

#include "platform/clock.h"
#include "platform/display/x11/x11_display.h"
#include "x11_fixture.h"

namespace x11test {
namespace {

using display::Event;
using display::EventKind;

// Two ways to have no screen: DISPLAY unset, then DISPLAY naming a server that isn't there. Each
// must return null with a reason that names the cause.
TEST(NoScreen, OpeningGivesAReason) {
  unsetenv("DISPLAY");
  std::string error;
  EXPECT_EQ(display::openX11Display(error), nullptr);
  EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;

  // Counts up from 90 to the first display number without a socket file, so a server already
  // running on this machine isn't opened by mistake.
  int unused = 90;
  struct stat info;
  while (stat(("/tmp/.X11-unix/X" + std::to_string(unused)).c_str(), &info) == 0) ++unused;
  const std::string name = ":" + std::to_string(unused);
  setenv("DISPLAY", name.c_str(), 1);
  // Emptied so that the text checked below comes from the second attempt.
  error.clear();
  EXPECT_EQ(display::openX11Display(error), nullptr);
  EXPECT_NE(error.find(name), std::string::npos) << error;
  // The reason has to fit on one line.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Adds a drain to the bare server fixture, for tests that kill the server themselves.
class LostScreen : public WithoutWindowManager {
 protected:
  // Waits with no time limit: the dead connection must wake it.
  std::vector<Event> drain() {
    std::vector<Event> seen;
    // The limit of 100 rounds turns a wait that keeps returning without news into a failed test
    // instead of an endless loop.
    for (int i = 0; i < 100; ++i) {
      Event event;
      while (screen->nextEvent(event)) seen.push_back(event);
      // Checked once the queue is empty, so a second DisplayLost queued behind the first would
      // still be in seen.
      if (!seen.empty() && seen.back().kind == EventKind::DisplayLost) return seen;
      screen->waitForEvent(std::nullopt);
    }
    return seen;
  }
};

TEST_F(LostScreen, KilledServerIsReportedOnceAndLeavesHarmlessCalls) {
  const auto window = openTopLevel({10, 100, 400, 400});
  const auto popup = openPopup({50, 50, 100, 50});
  // The probe has its own connection to this server; closing it first leaves the backend's as the
  // one that breaks.
  probe.reset();
  xvfb.kill();

  const std::vector<Event> seen = drain();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().kind, EventKind::DisplayLost);
  Event event;
  EXPECT_FALSE(screen->nextEvent(event));

  // From here each kind of call is made on the dead connection, with windows created while it was
  // alive. Drawing and window calls must simply return; those with a result give a neutral one,
  // such as 0 for a new window.
  screen->fillRect(window, {0, 0, 10, 10}, {1, 2, 3});
  screen->drawText(window, 0, 0, "Fin", {}, true, {255, 255, 255}, true, {0, 0, 100, 100});
  screen->copyArea(window, {0, 0, 10, 10}, 0, 5);
  const display::Pixel pixel = 0xFFFFFFFF;
  screen->putPixels(popup, 0, 0, 1, 1, &pixel);
  screen->setPointerShape(popup, display::PointerShape::Hidden);
  screen->setTitle(window, "gone");
  screen->grabPointer(popup);
  screen->ungrabPointer();
  screen->hideWindow(popup);
  screen->destroyWindow(popup);
  screen->flush();
  EXPECT_EQ(screen->createWindow({display::WindowKind::Popup, {0, 0, 10, 10}, ""}), 0u);
  EXPECT_FALSE(screen->queryPointer().left);
  EXPECT_FALSE(screen->breakKeyDown());
  // With a moment given, the wait must still come back although no connection is left to wake it.
  screen->waitForEvent(platform::runningClockMicros() + 1000);
  EXPECT_FALSE(screen->nextEvent(event));
  // Closing the lost screen is part of the test; the reset in TearDown then finds nothing to do.
  screen.reset();
}

TEST_F(LostScreen, ServerKilledWhileDrawingEndsTheSameWay) {
  const auto window = openTopLevel({10, 100, 400, 400});
  probe.reset();
  xvfb.kill();
  // Writes to the dead socket: no SIGPIPE may end us.
  for (int i = 0; i < 200; ++i) {
    // Here the backend learns of the loss in the middle of drawing, not while waiting for events
    // as in the test above.
    screen->fillRect(window, {0, 0, 400, 400}, {0, 0, 255});
    screen->drawText(window, 0, 0, "Allez \xE0 G\xE9n\xE9ral puis Lecture !", {}, true, {255, 255, 255}, false,
                     {0, 0, 400, 400});
    screen->flush();
  }
  const std::vector<Event> seen = drain();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().kind, EventKind::DisplayLost);
  int lost = 0;
  for (const Event& e : seen) lost += e.kind == EventKind::DisplayLost;
  EXPECT_EQ(lost, 1);
}

}  // namespace
}  // namespace x11test
