// Placeholder until the menu bar is drawn and tracked.
#include "platform/win/menu_bar.h"

namespace win {

void paintMenuBar(HWND) {}
void trackMenuBarMouse(HWND, POINT) {}
void trackMenuBarKey(HWND, int) {}

}  // namespace win
