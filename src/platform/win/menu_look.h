#pragma once
// Where the parts of a menu bar lie and how menu labels are drawn.
// Internal to platform/win.

#include <string_view>
#include <vector>

#include "platform/display/display.h"
#include "platform/win/types.h"

namespace win {

// A label with its access letter underlined; "&&" shows one "&".
void drawMenuLabel(display::NativeWindow native, int x, int y, std::string_view label, display::Color color,
                   display::Rect clip);

// The boxes of the bar's titles, in the window's native coordinates.
std::vector<RECT> menuTitleBoxes(HWND window);
// The title under a point of the screen, or -1.
int menuTitleAt(HWND window, POINT screenPoint);
// Shows one title selected (-1: none) and draws the bar again at once.
void highlightMenuTitle(HWND window, int title);

}  // namespace win
