#pragma once
// Controls and the dialog keyboard interface.

#include "platform/win/types.h"

// Control classes: "STATIC" and "BUTTON".
enum : DWORD {
  SS_LEFT = 1u << 16,
  BS_PUSHBUTTON = 1u << 17,
  BS_DEFPUSHBUTTON = 1u << 18,
};

// A control's WM_COMMAND: wParam = MAKEWPARAM(identifier, notification),
// lParam = the control's handle. Menus send lParam 0.
enum : int { BN_CLICKED = 0 };

// BM_SETSTATE: wParam nonzero shows the button pressed; BM_GETSTATE answers
// BST_PUSHED while it is. BM_SETSTYLE: wParam BS_PUSHBUTTON or BS_DEFPUSHBUTTON.
enum : LRESULT { BST_PUSHED = 0x0004 };

// Handles the keys of a dialog (Return, Space, Esc, Tab, arrows,
// Alt+mnemonic) and delivers everything else; true when msg was for dialog.
bool IsDialogMessage(HWND dialog, MSG* msg);
