#pragma once
// The one way the desktop sleeps, shared by the waits of wait.h, GetMessage
// and menu tracking.

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace win {

// Sleeps until input of a kind in wakeMask arrives or the running clock
// reaches deadline (microseconds); true for input. Presses of the kinds in
// marks that come before the next wait read as down at their next query.
bool sleepUntil(DWORD wakeMask, std::optional<std::uint64_t> deadline, DWORD marks);
// Input of these kinds has arrived (input routing calls it for each event).
void noteArrival(DWORD kinds);

}  // namespace win
