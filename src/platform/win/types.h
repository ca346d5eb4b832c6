/*
 * Gives the desktop calls their handles, message parameters and small records. Most handles are
 * pointers to structs only declared here, so callers can pass them on without seeing inside;
 * HINSTANCE is a number. The constexpr helpers pack colours and pairs of 16-bit values into one
 * integer and take them apart again.
 */
#pragma once
// The basic types of our desktop platform's interface.

#include <cstdint>

struct Window;
struct DrawingSurface;
struct Menu;
struct Icon;
struct Brush;
struct Cursor;

using HWND = Window*;
using HDC = DrawingSurface*;
using HMENU = Menu*;
using HICON = const Icon*;
using HBRUSH = const Brush*;
using HCURSOR = const Cursor*;
using HINSTANCE = std::uint32_t;

using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
  int x = 0;
  int y = 0;
};

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
  int character = -1;  // for key-downs: what TranslateMessage makes of it
};

// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) gives 0x563412. Each part keeps only its low
// 8 bits, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

constexpr WORD LOWORD(std::uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(int low, int high) {
  return WPARAM((std::uint32_t(low) & 0xFFFF) | ((std::uint32_t(high) & 0xFFFF) << 16));
}
// The masks keep a negative low half out of the high one: MAKELPARAM(-1, 5) is 0x0005FFFF, which
// GET_X_LPARAM reads back as -1 but LOWORD as 65535.
constexpr LPARAM MAKELPARAM(int low, int high) {
  return LPARAM((std::uint32_t(low) & 0xFFFF) | ((std::uint32_t(high) & 0xFFFF) << 16));
}
// Signed coordinates packed in an LPARAM.
constexpr int GET_X_LPARAM(LPARAM v) { return std::int16_t(v & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM v) { return std::int16_t((v >> 16) & 0xFFFF); }
