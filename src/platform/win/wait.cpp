#include "platform/win/wait.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/win/desktop_state.h"
#include "platform/win/input_routing.h"
#include "platform/win/waiting.h"

namespace win {
namespace {

// Without the screen's reports of input anywhere, a press outside our
// windows comes as no event: a wait for buttons then returns this often, so
// the caller asks the screen again.
constexpr std::uint64_t kButtonPollMicros = 10'000;

}  // namespace

void noteArrival(DWORD kinds) { desktop().wait.arrived |= kinds; }

// Every sleep of the desktop is this one. It ends for input of a kind in
// the wake mask, for its deadline, or for a poll of the buttons when the
// screen cannot report presses elsewhere. A signal that ends the session
// comes as a screen event read here; its handling asks the windows and ends
// the process from inside the wait, and a refusal leaves the wait asleep.
// What a wait leaves for the program, in the order it happens:
// - wait: from its start until the next wait starts, the key state catches
//   the presses of the kinds in catchKinds (keys, buttons); the next wait
//   keeps what was caught of the kinds it is given and drops the rest.
// - hold: a wait that ends at its deadline holds the program's clock there
//   until the next wait ends, so that the time the system takes to wake the
//   program moves nothing it times (clock.h bounds the hold); a wait that
//   ends any other way lets the clock run again.
// - query: a caught press reads as down at its key's next GetAsyncKeyState,
//   once, even if it was released by then, as a loop that polled the key
//   instead of sleeping would have seen it down.
Wake sleepUntil(DWORD wakeMask, std::optional<std::uint64_t> deadline, DWORD catchKinds) {
  WaitState& wait = desktop().wait;
  desktop().keys.startWait(catchKinds);
  wait.arrived = 0;
  const bool pollButtons = (wakeMask & QS_MOUSEBUTTON) && !screen().seesInputAnywhere();
  const std::uint64_t began = platform::runningClockMicros();
  for (;;) {
    pumpScreenEvents();
    if (const DWORD kinds = wait.arrived & wakeMask) {
      platform::releaseClock();
      return {WakeCause::Input, kinds};
    }
    const std::uint64_t now = platform::runningClockMicros();
    if (deadline && now >= *deadline) {
      platform::holdClockAt(*deadline);
      return {WakeCause::Deadline, 0};
    }
    if (pollButtons && now >= began + kButtonPollMicros) {
      platform::releaseClock();
      return {WakeCause::ButtonPoll, 0};
    }
    std::optional<std::uint64_t> wake = deadline;
    if (pollButtons && (!wake || *wake > began + kButtonPollMicros)) wake = began + kButtonPollMicros;
    screen().flush();
    screen().waitForEvent(wake);
  }
}

}  // namespace win

using namespace win;

// A timed wait wakes the head start before its deadline, and the clock
// reads the deadline (clock.h). Woken before then, it holds the clock at
// the wake, so that what is left of the wait, which the caller counts, and
// the wait it then starts for that count from one moment.
DWORD MsgWaitForMultipleObjects(DWORD count, const void* const*, bool, DWORD milliseconds, DWORD wakeMask) {
  if (count != 0) return WAIT_FAILED;
  std::optional<std::uint64_t> deadline;
  std::optional<std::uint64_t> wakeAt;
  if (milliseconds != INFINITE) {
    deadline = (std::uint64_t(platform::clockMillis()) + milliseconds) * 1000;
    wakeAt = *deadline - std::min(*deadline, platform::kWakeAheadMicros);
  }
  const Wake wake = sleepUntil(wakeMask, wakeAt, wakeMask & (QS_KEY | QS_MOUSEBUTTON));
  if (wake.cause == WakeCause::Deadline) {
    platform::holdClockAt(*deadline);
    return WAIT_TIMEOUT;
  }
  if (deadline) platform::holdClockAt(platform::runningClockMicros());
  return WAIT_OBJECT_0 + count;
}

bool WaitMessage() {
  sleepUntil(QS_ALLINPUT, std::nullopt, 0);
  return true;
}
