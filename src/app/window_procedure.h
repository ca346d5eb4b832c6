#pragma once
// The window procedure of the main window (and of the alert's windows).

#include "platform/win/types.h"

LRESULT mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
