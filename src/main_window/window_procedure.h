#pragma once
// The window procedure of the main window; the alert's windows hand it
// what they do not handle themselves.

#include "platform/win/types.h"

LRESULT mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
