// The desktop's one sleep on the memory screen's virtual clock: why it
// wakes, how it holds the program's clock, and the presses it slept through.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/clock.h"
#include "platform/win/waiting.h"
#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

using win::WakeCause;
using Script = std::function<void(display::MemoryDisplay&)>;

constexpr DWORD kPresses = QS_KEY | QS_MOUSEBUTTON;

std::uint64_t micros(std::uint32_t ms) { return std::uint64_t(ms) * 1000; }

TEST(Wait, TellsWhyAndWhenItWoke) {
  struct Case {
    const char* name;
    Script script;
    DWORD wakeMask;
    std::optional<std::uint32_t> deadline;  // ms
    WakeCause cause;
    DWORD kinds;
    std::uint32_t wokeAt;  // ms
  };
  const Case cases[] = {
      {"nothing before the deadline", [](auto&) {}, QS_KEY, 50, WakeCause::Deadline, 0, 50},
      {"a key", [](auto& s) { s.keyPress(20, VK_RETURN, '\r'); }, QS_KEY, 50, WakeCause::Input, QS_KEY, 20},
      {"a click", [](auto& s) { s.click(30, 5, 5); }, QS_MOUSEBUTTON, std::nullopt, WakeCause::Input,
       QS_MOUSEBUTTON, 30},
      {"a key, then a click, waiting for buttons",
       [](auto& s) {
         s.keyPress(10, VK_RETURN, '\r');
         s.click(30, 5, 5);
       },
       QS_MOUSEBUTTON, 50, WakeCause::Input, QS_MOUSEBUTTON, 30},
      {"a click, waiting for keys", [](auto& s) { s.click(10, 5, 5); }, QS_KEY, 40, WakeCause::Deadline, 0,
       40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::DesktopFixture desktop;
    c.script(desktop.screen());
    std::optional<std::uint64_t> deadline;
    if (c.deadline) deadline = micros(*c.deadline);
    const win::Wake wake = win::sleepUntil(c.wakeMask, deadline, c.wakeMask & kPresses);
    EXPECT_EQ(wake.cause, c.cause);
    EXPECT_EQ(wake.kinds, c.kinds);
    EXPECT_EQ(desktop.screen().millis(), c.wokeAt);
    EXPECT_EQ(platform::clockMillis(), c.wokeAt);
  }
}

// A wait that ends at its deadline holds the program's clock there while
// the program runs late, so that what it times from the clock keeps its
// place; a wait that input ends lets the clock run on.
TEST(Wait, HoldsTheClockAtItsDeadlineOnly) {
  struct Case {
    const char* name;
    Script script;  // each wakes the wait 5 ms late
    std::optional<std::uint32_t> deadline;  // ms
    std::uint32_t runningAt;                // ms, when the wait returns
    std::uint32_t clockReads;               // ms
  };
  const Case cases[] = {
      {"the deadline", [](auto& s) { s.stall(50, 5); }, 50, 55, 50},
      {"a key before the deadline",
       [](auto& s) {
         s.keyPress(20, VK_RETURN, '\r');
         s.stall(20, 5);
       },
       50, 25, 25},
      {"a key, with no deadline",
       [](auto& s) {
         s.keyPress(20, VK_RETURN, '\r');
         s.stall(20, 5);
       },
       std::nullopt, 25, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::DesktopFixture desktop;
    c.script(desktop.screen());
    // A wait before it holds the clock, so that a wait that should let it
    // run must release it.
    win::sleepUntil(QS_KEY, micros(10), QS_KEY);
    std::optional<std::uint64_t> deadline;
    if (c.deadline) deadline = micros(*c.deadline);
    win::sleepUntil(QS_KEY, deadline, QS_KEY);
    EXPECT_EQ(desktop.screen().millis(), c.runningAt);
    EXPECT_EQ(platform::clockMillis(), c.clockReads);
  }
}

// A press and its release while the program slept read as one press held,
// at the key's next query only, while the latest wait marks its kind.
TEST(Wait, APressSleptThroughReadsAsDownOnce) {
  const Script breakKey = [](auto& s) {
    s.breakDown(10);
    s.breakUp(12);
  };
  const Script click = [](auto& s) {
    s.buttonDown(10, display::Button::Left, 5, 5);
    s.buttonUp(12, display::Button::Left, 5, 5);
  };
  struct Case {
    const char* name;
    Script press;
    int key;
    DWORD marks;
    std::optional<DWORD> nextWaitMarks;  // a wait between the press and the query
    bool down;
  };
  const Case cases[] = {
      {"the break key, keys marked", breakKey, VK_CANCEL, QS_KEY, std::nullopt, true},
      {"the break key, nothing marked", breakKey, VK_CANCEL, 0, std::nullopt, false},
      {"the break key, buttons marked", breakKey, VK_CANCEL, QS_MOUSEBUTTON, std::nullopt, false},
      {"the break key, a wait for keys after", breakKey, VK_CANCEL, QS_KEY, QS_KEY, true},
      {"the break key, a wait for nothing after", breakKey, VK_CANCEL, QS_KEY, 0, false},
      {"a click, buttons marked", click, VK_LBUTTON, QS_MOUSEBUTTON, std::nullopt, true},
      {"a click, keys marked", click, VK_LBUTTON, QS_KEY, std::nullopt, false},
      {"a click, a wait for both after", click, VK_LBUTTON, QS_MOUSEBUTTON, kPresses, true},
      {"a click, a wait for keys after", click, VK_LBUTTON, QS_MOUSEBUTTON, QS_KEY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::DesktopFixture desktop;
    c.press(desktop.screen());
    // Waits for nothing but their deadline, so that they sleep through the press.
    win::sleepUntil(0, micros(20), c.marks);
    if (c.nextWaitMarks) win::sleepUntil(0, micros(30), *c.nextWaitMarks);
    EXPECT_EQ(bool(GetAsyncKeyState(c.key) & 0x8000), c.down);
    EXPECT_FALSE(GetAsyncKeyState(c.key) & 0x8000) << "only once";
  }
}

}  // namespace
