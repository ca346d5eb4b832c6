#pragma once
// The one way the desktop sleeps, shared by the waits of wait.h, GetMessage
// and menu tracking. How it sleeps, and what it leaves for the program until
// the next wait, is told where it is, in wait.cpp.

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace win {

enum class WakeCause {
  Input,       // input of a kind in the wake mask arrived
  ButtonPoll,  // the screen cannot report presses elsewhere: time to ask it again
  Deadline,    // the running clock reached the deadline
};

// Why a wait woke. A wake at the deadline also holds the program's clock
// there until the next wait ends (see wait.cpp).
struct Wake {
  WakeCause cause = WakeCause::Input;
  DWORD kinds = 0;  // the kinds of the wake mask that arrived
};

// Sleeps until input of a kind in wakeMask arrives or the running clock
// reaches deadline (microseconds). Presses of the kinds in catchKinds, from
// now until the next wait, read as down at their next query.
Wake sleepUntil(DWORD wakeMask, std::optional<std::uint64_t> deadline, DWORD catchKinds);
// Input of these kinds has arrived (input routing calls it for each event).
void noteArrival(DWORD kinds);

}  // namespace win
