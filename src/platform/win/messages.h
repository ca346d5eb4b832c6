#pragma once
// Window message kinds and their parameters. The numbering is our own; only
// the ranges matter to callers: the keyboard range holds key down/up,
// character and system-key messages, the mouse range the client-area pointer
// messages only.

#include "platform/win/types.h"

enum : UINT {
  WM_NULL = 0,
  WM_CREATE,
  WM_DESTROY,
  WM_MOVE,
  WM_SIZE,
  WM_ACTIVATE,
  WM_SETFOCUS,
  WM_KILLFOCUS,
  WM_ENABLE,
  WM_SETTEXT,
  WM_PAINT,
  WM_CLOSE,
  WM_QUERYENDSESSION,
  WM_ENDSESSION,
  WM_QUIT,
  WM_ERASEBKGND,
  WM_SHOWWINDOW,
  WM_CTLCOLOR,
  WM_SETCURSOR,
  WM_GETDLGCODE,
  WM_NCHITTEST,
  WM_NCPAINT,
  WM_NCMOUSEMOVE,
  WM_NCLBUTTONDOWN,
  WM_NCLBUTTONUP,
  WM_NCLBUTTONDBLCLK,
  WM_NCRBUTTONDOWN,
  WM_NCRBUTTONUP,
  WM_NCMBUTTONDOWN,
  WM_NCMBUTTONUP,

  WM_KEYFIRST = 0x40,
  WM_KEYDOWN = WM_KEYFIRST,
  WM_KEYUP,
  WM_CHAR,
  WM_SYSKEYDOWN,
  WM_SYSKEYUP,
  WM_SYSCHAR,
  WM_KEYLAST = WM_SYSCHAR,

  WM_COMMAND = 0x50,
  WM_SYSCOMMAND,
  WM_HSCROLL,
  WM_VSCROLL,
  WM_INITMENU,
  WM_MENUSELECT,
  WM_ENTERIDLE,

  WM_MOUSEFIRST = 0x60,
  WM_MOUSEMOVE = WM_MOUSEFIRST,
  WM_LBUTTONDOWN,
  WM_LBUTTONUP,
  WM_LBUTTONDBLCLK,
  WM_RBUTTONDOWN,
  WM_RBUTTONUP,
  WM_RBUTTONDBLCLK,
  WM_MBUTTONDOWN,
  WM_MBUTTONUP,
  WM_MBUTTONDBLCLK,
  WM_MOUSELAST = WM_MBUTTONDBLCLK,

  // Button control messages.
  BM_GETCHECK = 0x80,
  BM_SETCHECK,
  BM_GETSTATE,
  BM_SETSTATE,
  BM_SETSTYLE,

  WM_USER = 0x400,
};

// WM_SIZE kinds.
enum : WPARAM { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// WM_SYSCOMMAND commands.
enum : WPARAM {
  SC_CLOSE = 0xF060,
  SC_KEYMENU = 0xF100,
  SC_MOUSEMENU = 0xF090,
};

// Scroll bar notifications (WM_HSCROLL, WM_VSCROLL low word).
enum : WPARAM {
  SB_LINEUP = 0,
  SB_LINEDOWN,
  SB_PAGEUP,
  SB_PAGEDOWN,
  SB_THUMBPOSITION,
  SB_THUMBTRACK,
  SB_TOP,
  SB_BOTTOM,
  SB_ENDSCROLL,
};
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2 };

// WM_NCHITTEST answers.
enum : LRESULT {
  HTERROR = -2,
  HTTRANSPARENT = -1,
  HTNOWHERE = 0,
  HTCLIENT,
  HTCAPTION,
  HTSYSMENU,
  HTSIZE,
  HTMENU,
  HTHSCROLL,
  HTVSCROLL,
  HTBORDER,
};

// Mouse message key-state flags (wParam).
enum : WPARAM { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 16 };

// WM_CTLCOLOR kinds (high word of lParam).
enum : int { CTLCOLOR_MSGBOX = 0, CTLCOLOR_EDIT, CTLCOLOR_LISTBOX, CTLCOLOR_BTN, CTLCOLOR_DLG, CTLCOLOR_SCROLLBAR, CTLCOLOR_STATIC };

// Dialog command identifiers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO };

// Key-down lParam layout: repeat count in bits 0-15, scan code in 16-23,
// bit 25 set while Shift is held (kKeyShiftHeld), bit 29 while Alt is held,
// bit 31 for releases.
constexpr LPARAM kKeyShiftHeld = LPARAM(1) << 25;
constexpr LPARAM makeKeyLParam(int scanCode, bool alt, bool release) {
  return LPARAM(1u | (std::uint32_t(scanCode & 0xFF) << 16) | (alt ? (1u << 29) : 0u) |
                (release ? (3u << 30) : 0u));
}
