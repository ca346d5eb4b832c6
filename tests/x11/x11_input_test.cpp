// Input from a real server, typed and clicked with xdotool: key events with
// our codes, the pointer and its buttons, the break key, the close box and
// the end of the session.

#include <signal.h>

#include "platform/clock.h"
#include "platform/display/virtual_keys.h"
#include "platform/end_signals.h"
#include "x11_fixture.h"

namespace x11test {
namespace {

using display::Button;
using display::Event;
using display::EventKind;

constexpr display::Rect kMainFrame{10, 100, 400, 400};

bool isModifier(int virtualKey) {
  return virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU;
}

struct TypedKey {
  const char* keys;  // as xdotool names them
  int virtualKey;
  // The Windows-1252 byte typed, so 0x80 for the euro sign, or the control code, 1 for ctrl+a; -1
  // for a key that types nothing.
  int character;
  unsigned modifiers;
  int scanCode;  // -1: a key xdotool maps for the moment, on a spare keycode
};

TEST_F(WithOpenbox, TypedKeysCarryOurCodesAndTheirCharacter) {
  const auto window = openTopLevel(kMainFrame);
  // Keys go to the focused window, and --sync holds the test back until the focus has really
  // moved.
  tool("xdotool windowfocus --sync " + std::to_string(window));
  const TypedKey table[] = {
      {"a", 'A', 'a', 0, 0x1E},
      {"A", 'A', 'A', display::ModShift, 0x1E},
      {"eacute", 0, 0xE9, 0, -1},
      {"EuroSign", 0, 0x80, 0, -1},
      {"5", '5', '5', 0, 0x06},
      {"Return", VK_RETURN, 13, 0, 0x1C},
      {"Escape", VK_ESCAPE, 27, 0, 0x01},
      {"BackSpace", VK_BACK, 8, 0, 0x0E},
      {"ctrl+a", 'A', 1, display::ModControl, 0x1E},
      {"ctrl+Pause", VK_CANCEL, -1, display::ModControl, -1},
      {"Pause", VK_PAUSE, -1, 0, -1},
      {"F1", VK_F1, -1, 0, 0x3B},
      {"Left", VK_LEFT, -1, 0, -1},
      {"Delete", VK_DELETE, -1, 0, -1},
  };
  for (const TypedKey& key : table) {
    SCOPED_TRACE(key.keys);
    Event down;
    bool pressed = false;
    bool released = false;
    collectDuring(std::string("xdotool key ") + key.keys, kWaitMs, [&](const Event& e) {
      // For ctrl+a the first key down is Control itself, so modifiers are passed over; otherwise
      // down would hold the wrong key and the wait could end on the wrong release.
      if (e.window != window || isModifier(e.virtualKey)) return false;
      // Keeps the first press, so a repeat before the release can't replace it.
      if (e.kind == EventKind::KeyDown && !pressed) down = e;
      pressed = pressed || e.kind == EventKind::KeyDown;
      released = e.kind == EventKind::KeyUp;
      return released;
    });
    ASSERT_TRUE(pressed && released);
    EXPECT_EQ(down.virtualKey, key.virtualKey);
    EXPECT_EQ(down.character, key.character);
    EXPECT_EQ(down.modifiers, key.modifiers);
    // A spare keycode has no fixed scan code to compare with, so rows with -1 skip this check.
    if (key.scanCode >= 0) {
      EXPECT_EQ(down.scanCode, key.scanCode);
    }
    collect(50);  // the modifiers' releases
  }
}

TEST_F(WithOpenbox, BreakKeyIsCtrlPauseHeldNow) {
  const auto window = openTopLevel(kMainFrame);
  tool("xdotool windowfocus --sync " + std::to_string(window));
  EXPECT_FALSE(screen->breakKeyDown());
  // keydown leaves the keys held after xdotool has exited. The test reads no events between these
  // steps, so the answer must follow the keyboard without help from the caller's event loop.
  tool("xdotool keydown ctrl+Pause");
  EXPECT_TRUE(screen->breakKeyDown());
  tool("xdotool keyup ctrl+Pause");
  EXPECT_FALSE(screen->breakKeyDown());
  tool("xdotool keydown Pause");
  EXPECT_FALSE(screen->breakKeyDown()) << "Pause alone is no break";
  tool("xdotool keyup Pause");
}

TEST_F(WithOpenbox, PointerButtonsAreSeenAnywhereOnTheScreen) {
  openTopLevel(kMainFrame);
  // The frame covers x 10 to 409 and y 100 to 499, so 600, 30 lies outside our window.
  tool("xdotool mousemove 600 30 mousedown 1");
  display::PointerState pointer = screen->queryPointer();
  EXPECT_TRUE(pointer.left);
  EXPECT_FALSE(pointer.right);
  EXPECT_EQ(pointer.rootX, 600);
  EXPECT_EQ(pointer.rootY, 30);
  tool("xdotool mouseup 1 mousedown 3");
  pointer = screen->queryPointer();
  EXPECT_FALSE(pointer.left);
  EXPECT_TRUE(pointer.right);
  tool("xdotool mouseup 3");
  EXPECT_FALSE(screen->queryPointer().right);
}

TEST_F(WithOpenbox, ClicksAndMotionComeInWindowCoordinates) {
  const auto window = openTopLevel(kMainFrame);
  // The area is read from the backend because the frame's thickness depends on the window manager;
  // 30, 40 inside it becomes area.x + 30, area.y + 40 on the screen.
  const display::Rect area = screen->windowArea(window);
  tool("xdotool mousemove " + std::to_string(area.x + 30) + " " + std::to_string(area.y + 40) +
       " click 3 click 4");
  bool moved = false;
  std::vector<Event> buttons;
  // Stops at the first release, that of button 3, which leaves one press and one release. Button 4
  // is the wheel in X; if it were reported, its events would show in the 300 ms read below.
  for (const Event& e : collect(kWaitMs, [](const Event& e) { return e.kind == EventKind::ButtonUp; })) {
    if (e.kind == EventKind::PointerMove && e.x == 30 && e.y == 40) moved = true;
    if (e.kind == EventKind::ButtonDown || e.kind == EventKind::ButtonUp) buttons.push_back(e);
  }
  EXPECT_TRUE(moved);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].kind, EventKind::ButtonDown);
  EXPECT_EQ(buttons[0].button, Button::Right);
  EXPECT_EQ(buttons[0].window, window);
  EXPECT_EQ(buttons[0].x, 30);
  EXPECT_EQ(buttons[0].y, 40);
  EXPECT_EQ(buttons[0].rootX, area.x + 30);
  EXPECT_EQ(buttons[0].rootY, area.y + 40);
  for (const Event& e : collect(300))
    EXPECT_FALSE(e.kind == EventKind::ButtonDown || e.kind == EventKind::ButtonUp) << "the wheel was reported";
}

TEST_F(WithOpenbox, GrabbedPointerSeesClicksOutsideOurWindows) {
  constexpr display::Rect kAlert{100, 150, 200, 80};
  const auto popup = openPopup(kAlert);
  screen->grabPointer(popup);
  // The popup spans x 100 to 299 and y 150 to 229, so this click is well outside it and reaches us
  // through the grab alone. Its x within the popup is 600 - 100 = 500, beyond the popup's width.
  tool("xdotool mousemove 600 450 click 1");
  Event down;
  collect(kWaitMs, [&](const Event& e) {
    if (e.kind != EventKind::ButtonDown) return false;
    down = e;
    return true;
  });
  EXPECT_EQ(down.kind, EventKind::ButtonDown);
  EXPECT_EQ(down.window, popup);
  EXPECT_EQ(down.rootX, 600);
  EXPECT_EQ(down.x, 600 - kAlert.x);
  screen->ungrabPointer();
  // The pointer is still at 600, 450, so the same click is repeated with the grab as the one
  // difference.
  tool("xdotool click 1");
  for (const Event& e : collect(300)) EXPECT_NE(e.kind, EventKind::ButtonDown) << "seen without the grab";
}

TEST_F(WithOpenbox, CloseBoxAsksAndTheWindowStays) {
  const auto window = openTopLevel(kMainFrame);
  // The window manager's own close request, as its close button sends it;
  // a key binding would close whichever window openbox last saw focused.
  tool("wmctrl -i -c " + std::to_string(window));
  bool asked = false;
  // The assignment is intended: asked takes the result of the test, and a true result ends the
  // wait.
  collect(kWaitMs, [&](const Event& e) { return asked = e.kind == EventKind::CloseRequest && e.window == window; });
  EXPECT_TRUE(asked);
  // Had the backend sent a request to destroy the window, the server would have carried it out by
  // now, so the probe sees the final state.
  settle();
  EXPECT_TRUE(probe->viewable(window));
}

TEST_F(WithoutWindowManager, TerminationSignalEndsTheSessionOnce) {
  // Must come before the first raise, since SIGTERM's default action ends the process.
  platform::catchEndSignals();  // as the real main does first
  openTopLevel(kMainFrame);
  // Both signals arrive before any event is read, and together they must give a single EndSession.
  raise(SIGTERM);
  raise(SIGTERM);
  // The first end is waited for; a second one would follow within 300 ms.
  const auto isEnd = [](const Event& e) { return e.kind == EventKind::EndSession; };
  int ends = 0;
  for (const Event& e : collect(kWaitMs, isEnd)) ends += isEnd(e);
  for (const Event& e : collect(300)) ends += isEnd(e);
  EXPECT_EQ(ends, 1);
  // A signal after the first end has been reported counts as a new one and gives its own event.
  raise(SIGTERM);
  ends = 0;
  for (const Event& e : collect(kWaitMs, isEnd)) ends += isEnd(e);
  for (const Event& e : collect(300)) ends += isEnd(e);
  EXPECT_EQ(ends, 1);
}

// A wait's moment is absolute: one already past ends at once, and a wait
// that ends with no event pending has reached its moment.
TEST_F(WithoutWindowManager, AWaitEndsAtItsMomentAndNotBefore) {
  openTopLevel(kMainFrame);
  // Reads away the events of the opening, so that they don't cut short the waits measured below.
  collect(300);
  for (const std::int64_t offsetMicros : {-20'000, 0, 1, 3'000, 40'000}) {
    // A negative offset wraps in the cast and the unsigned sum wraps back: for -20'000 the result
    // is 20 ms before now.
    const std::uint64_t until = platform::runningClockMicros() + std::uint64_t(offsetMicros);
    Event event;
    bool woke = false;
    // waitForEvent may return early for an event. The loop takes one event and waits again, and
    // ends at the first return that finds the queue empty, which is the one that must not be
    // early.
    while (!woke) {
      screen->waitForEvent(until);
      woke = !screen->nextEvent(event);
    }
    const std::uint64_t now = platform::runningClockMicros();
    EXPECT_GE(now, until) << "offset " << offsetMicros << " us";
    // Ten seconds is a loose limit that tolerates a busy machine and still catches a wait that has
    // lost its moment.
    EXPECT_LT(now - until, 10'000'000u) << "offset " << offsetMicros << " us: woke " << (now - until) << " us late";
  }
}

}  // namespace
}  // namespace x11test
