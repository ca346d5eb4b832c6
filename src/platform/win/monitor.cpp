/*
 * Picks the monitor a window lies on and reports a monitor's rectangle. Both calls read the
 * monitor list afresh from screen() and keep nothing between calls. A handle is the monitor's
 * place in that list plus one, so GetMonitorInfo can undo what MonitorFromWindow did as long as
 * the list keeps its order.
 */
#include "platform/win/monitor.h"

#include <algorithm>
#include <vector>

#include "platform/win/desktop_state.h"
#include "platform/win/window.h"

using namespace win;

namespace {

long long overlap(const RECT& a, const display::Rect& b) {
  const long long width = std::min(a.right, b.x + b.width) - std::max(a.left, b.x);
  const long long height = std::min(a.bottom, b.y + b.height) - std::max(a.top, b.y);
  // Both sides must be positive before they are multiplied: two negative ones would give a
  // positive area for rectangles that lie apart.
  return width > 0 && height > 0 ? width * height : 0;
}

// How far the rectangles lie apart, along both axes together.
long long gap(const RECT& a, const display::Rect& b) {
  const long long dx = std::max({0, b.x - a.right, a.left - (b.x + b.width)});
  const long long dy = std::max({0, b.y - a.bottom, a.top - (b.y + b.height)});
  return dx + dy;
}

}  // namespace

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  if (!desktopRunning()) return 0;
  const std::vector<display::Rect> monitors = screen().monitors();
  if (monitors.empty()) return 0;
  HMONITOR best = 0;
  if (IsWindow(window)) {
    RECT r;
    GetWindowRect(window, &r);
    long long most = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i)
      if (const long long shared = overlap(r, monitors[i]); shared > most) {
        most = shared;
        best = HMONITOR(i + 1);
      }
    // A window off every monitor shares no area, so distance decides. Equal distances keep the
    // lower number.
    if (!best && flags == MONITOR_DEFAULTTONEAREST) {
      long long nearest = -1;
      for (std::size_t i = 0; i < monitors.size(); ++i)
        if (const long long apart = gap(r, monitors[i]); nearest < 0 || apart < nearest) {
          nearest = apart;
          best = HMONITOR(i + 1);
        }
    }
  }
  // Also reached with MONITOR_DEFAULTTONEAREST when the window doesn't exist, since there is
  // nothing to measure from.
  if (!best && flags != MONITOR_DEFAULTTONULL) best = 1;
  return best;
}

bool GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  if (!info || !desktopRunning() || monitor == 0) return false;
  const std::vector<display::Rect> monitors = screen().monitors();
  if (monitor > monitors.size()) return false;
  const display::Rect& m = monitors[monitor - 1];
  info->monitor = {m.x, m.y, m.x + m.width, m.y + m.height};
  info->flags = monitor == 1 ? DWORD(MONITORINFOF_PRIMARY) : 0;
  return true;
}
