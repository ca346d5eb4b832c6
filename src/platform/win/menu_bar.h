#pragma once
// The menu bar of a top-level window, drawn in its non-client area and
// tracked in a modal loop inside the default window procedure.

#include "platform/win/types.h"

namespace win {

void paintMenuBar(HWND window);
// A press on the bar at screenPoint.
void trackMenuBarMouse(HWND window, POINT screenPoint);
// Alt+character (0: Alt alone or F10, which select the bar).
void trackMenuBarKey(HWND window, int character);

}  // namespace win
