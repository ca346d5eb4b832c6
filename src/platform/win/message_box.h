#pragma once
// The platform's own small modal message boxes.

#include "platform/win/types.h"

enum : UINT {
  MB_OK = 0x0000,
  MB_YESNO = 0x0004,
  MB_ICONHAND = 0x0010,
  MB_ICONQUESTION = 0x0020,
  MB_ICONEXCLAMATION = 0x0030,
  MB_ICONASTERISK = 0x0040,
  MB_TASKMODAL = 0x2000,
};

// Shows text with the icon and buttons asked for; a null caption gives the
// default one. Answers IDOK, IDYES or IDNO.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
