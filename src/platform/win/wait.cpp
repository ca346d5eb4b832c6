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

bool sleepUntil(DWORD wakeMask, std::optional<std::uint64_t> deadline, DWORD marks) {
  WaitState& wait = desktop().wait;
  wait.marks = PressMarks(marks, wait.marks);
  wait.arrived = 0;
  const bool pollButtons = (wakeMask & QS_MOUSEBUTTON) && !screen().seesInputAnywhere();
  const std::uint64_t began = platform::runningClockMicros();
  for (;;) {
    pumpScreenEvents();
    if (wait.arrived & wakeMask) {
      platform::releaseClock();
      return true;
    }
    const std::uint64_t now = platform::runningClockMicros();
    if (deadline && now >= *deadline) {
      platform::holdClockAt(*deadline);
      return false;
    }
    if (pollButtons && now >= began + kButtonPollMicros) {
      platform::releaseClock();
      return true;
    }
    std::optional<std::uint64_t> wake = deadline;
    if (pollButtons && (!wake || *wake > began + kButtonPollMicros)) wake = began + kButtonPollMicros;
    screen().flush();
    screen().waitForEvent(wake ? int(std::min<std::uint64_t>(*wake - now, 0x7FFFFFFF)) : -1);
  }
}

}  // namespace win

using namespace win;

DWORD MsgWaitForMultipleObjects(DWORD count, const void* const*, bool, DWORD milliseconds, DWORD wakeMask) {
  if (count != 0) return WAIT_FAILED;
  std::optional<std::uint64_t> deadline;
  if (milliseconds != INFINITE) deadline = (std::uint64_t(platform::clockMillis()) + milliseconds) * 1000;
  const bool input = sleepUntil(wakeMask, deadline, wakeMask & (QS_KEY | QS_MOUSEBUTTON));
  return input ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
}

bool WaitMessage() {
  sleepUntil(QS_ALLINPUT, std::nullopt, 0);
  return true;
}
