#pragma once
// The client area of the main window used as a teletype: one print
// position, drawn at once, never redrawn.

#include <string_view>

#include "platform/win/types.h"

namespace TextConsole {

// When the window opens: drawing attributes on its own surface, the area
// white, the print position at the top-left.
void setUp(HWND window, HDC surface);
void clear();
void print(std::string_view text);
void printChar(int code);
void printLine(std::string_view text);
void endLine();
POINT printPosition();

}  // namespace TextConsole
