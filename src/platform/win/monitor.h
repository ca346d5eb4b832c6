#pragma once
// The monitors of the desktop, for placing a window on the one that holds
// another.

#include "platform/win/types.h"

// A monitor by its number counted from 1; 0 is none.
using HMONITOR = std::uint32_t;

enum : DWORD { MONITOR_DEFAULTTONULL = 0, MONITOR_DEFAULTTOPRIMARY = 1, MONITOR_DEFAULTTONEAREST = 2 };
enum : DWORD { MONITORINFOF_PRIMARY = 1 };

struct MONITORINFO {
  RECT monitor;  // screen coordinates
  DWORD flags = 0;
};

// The monitor that holds the largest part of the window; for a window on
// none, or no window, what flags say.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
bool GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);
