#pragma once
// The present state of keys and pointer buttons.

#include "platform/win/types.h"

// Bit 15 (0x8000): down now. Bit 0: pressed since the previous query.
// Knows the pointer buttons (anywhere on the screen) and Ctrl+Break.
std::int16_t GetAsyncKeyState(int virtualKey);
