#pragma once
// Controls and the dialog keyboard interface.

#include "platform/win/types.h"

// Control classes: "STATIC" and "BUTTON".
enum : DWORD {
  SS_LEFT = 1u << 16,
  BS_PUSHBUTTON = 1u << 17,
  BS_DEFPUSHBUTTON = 1u << 18,
};

// Handles the keys of a dialog (Return, Space, Esc, Tab, arrows,
// Alt+mnemonic) and delivers everything else; true when msg was for dialog.
bool IsDialogMessage(HWND dialog, MSG* msg);
