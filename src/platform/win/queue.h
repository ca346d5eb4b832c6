#pragma once
// The message queue: one queue for the whole program.

#include "platform/win/types.h"

enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };

// Never blocks; a loop that waits for something sleeps with wait.h.
bool PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
// Blocks until a message for window (or any, when null) arrives; false for WM_QUIT.
bool GetMessage(MSG* msg, HWND window, UINT first, UINT last);
// Queues the character message of a key-down right behind it.
bool TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Milliseconds since the platform started, 32 bits (see platform/clock.h).
DWORD GetCurrentTime();
