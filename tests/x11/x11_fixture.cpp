/*
 * Starts a private X server for a test, connects the backend and a separate probe to it, and
 * offers the waits the tests are built on. Waiting goes through collect, which empties the
 * backend's queue before it looks at the clock; waitUntil and collectDuring both call it.
 * startServers has to succeed first, because the helpers use screen or the server's display name
 * without checking them.
 */
#include "x11_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/display/x11/x11_display.h"

namespace x11test {

void ScreenTest::startServers(bool withOpenbox) {
  std::string error;
  ASSERT_TRUE(xvfb.start(error)) << error;
  if (withOpenbox) {
    openbox = std::make_unique<Openbox>();
    ASSERT_TRUE(openbox->start(xvfb.display(), error)) << error;
  }
  // openX11Display takes no display name, so the environment must point at this server before the
  // call.
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  screen = display::openX11Display(error);
  ASSERT_TRUE(screen) << error;
  probe = std::make_unique<Probe>(xvfb.display());
  ASSERT_TRUE(probe->connected());
}

void ScreenTest::TearDown() {
  // The two clients disconnect first, then openbox goes; xvfb is a member and outlives all three.
  probe.reset();
  screen.reset();
  openbox.reset();
}

std::string ScreenTest::tool(const std::string& command) {
  int status = 0;
  std::string out = run(xvfb.display(), command, &status);
  EXPECT_EQ(status, 0) << command;
  return out;
}

std::vector<display::Event> ScreenTest::collect(int milliseconds,
                                                const std::function<bool(const display::Event&)>& until) {
  const std::uint64_t deadline = platform::runningClockMicros() + std::uint64_t(milliseconds) * 1000;
  std::vector<display::Event> seen;
  for (;;) {
    display::Event event;
    // The queue is emptied before the clock is read, so events already pending are returned even
    // when the time is up.
    while (screen->nextEvent(event)) {
      seen.push_back(event);
      if (until && until(event)) return seen;
    }
    if (platform::runningClockMicros() >= deadline) return seen;
    screen->waitForEvent(deadline);
  }
}

bool ScreenTest::waitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  for (;;) {
    settle();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Sleeps until an event or 20 ms, whichever is first. The events read here are dropped, so a
    // test can't collect them after waitUntil.
    collect(20);
  }
}

std::vector<display::Event> ScreenTest::collectDuring(const std::string& command, int milliseconds,
                                                      const std::function<bool(const display::Event&)>& until) {
  // popen returns while the command is still running, so its events are read as they come; pclose
  // then waits for its end and gives its status.
  FILE* pipe = popen(("DISPLAY=" + xvfb.display() + " " + command).c_str(), "r");
  EXPECT_TRUE(pipe) << command;
  std::vector<display::Event> seen = collect(milliseconds, until);
  if (pipe) {
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  return seen;
}

display::NativeWindow ScreenTest::openTopLevel(display::Rect outer, std::string_view title) {
  const display::NativeWindow window = screen->createWindow({display::WindowKind::TopLevel, outer, title});
  EXPECT_NE(window, 0u);
  screen->showWindow(window);
  return window;
}

display::NativeWindow ScreenTest::openPopup(display::Rect outer) {
  const display::NativeWindow window = screen->createWindow({display::WindowKind::Popup, outer, ""});
  EXPECT_NE(window, 0u);
  screen->showWindow(window);
  return window;
}

}  // namespace x11test
