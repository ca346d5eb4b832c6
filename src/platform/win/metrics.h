#pragma once
// Sizes of the desktop and of its parts.

#include "platform/win/types.h"

enum : int {
  SM_CXSCREEN,
  SM_CYSCREEN,
  SM_CXVSCROLL,
  SM_CYHSCROLL,
  SM_CYCAPTION,
  SM_CXBORDER,
  SM_CYBORDER,
  SM_CXDLGFRAME,
  SM_CYDLGFRAME,
  SM_CYVTHUMB,
  SM_CXHTHUMB,
  SM_CXICON,
  SM_CYICON,
  SM_CYMENU,
  SM_CXFRAME,
  SM_CYFRAME,
};

int GetSystemMetrics(int index);
// The system font's average character width (low word) and height (high word).
DWORD GetDialogBaseUnits();
