#pragma once
// Window classes, windows and their properties.

#include "platform/win/types.h"

// Class styles.
enum : UINT {
  CS_VREDRAW = 0x0001,
  CS_HREDRAW = 0x0002,
  CS_SAVEBITS = 0x0800,
};

// Window styles.
enum : DWORD {
  WS_OVERLAPPED = 0,
  WS_CAPTION = 1u << 0,
  WS_SYSMENU = 1u << 1,
  WS_THICKFRAME = 1u << 2,
  WS_MINIMIZEBOX = 1u << 3,
  WS_MAXIMIZEBOX = 1u << 4,
  WS_HSCROLL = 1u << 5,
  WS_VSCROLL = 1u << 6,
  WS_BORDER = 1u << 7,
  WS_DLGFRAME = 1u << 8,
  WS_TABSTOP = 1u << 9,
  WS_GROUP = 1u << 10,
  WS_DISABLED = 1u << 11,
  WS_VISIBLE = 1u << 12,
  WS_CHILD = 1u << 13,
  WS_POPUP = 1u << 14,
  WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
  // Bits 16 to 31 belong to each control class (SS_..., BS_...).
};

// Extended window styles.
enum : DWORD {
  WS_EX_DLGMODALFRAME = 1u << 0,
  WS_EX_TOPMOST = 1u << 1,
};

constexpr int CW_USEDEFAULT = -32768;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC windowProc = nullptr;
  HINSTANCE instance = 0;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  const char* className = nullptr;
};

bool RegisterClass(const WNDCLASS* windowClass);
bool UnregisterClass(const char* className, HINSTANCE instance);

// Text is Windows-1252. For a top-level window, (x, y, width, height) is the
// outer frame; for a child, its place in the parent's client area.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    void* param);
HWND CreateWindow(const char* className, const char* text, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5 };
bool ShowWindow(HWND window, int command);
bool UpdateWindow(HWND window);
void SetWindowText(HWND window, const char* text);
int GetWindowText(HWND window, char* buffer, int size);
HWND GetParent(HWND window);
void GetWindowRect(HWND window, RECT* rect);   // screen coordinates
void GetClientRect(HWND window, RECT* rect);   // (0, 0) to the client size
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
bool IsIconic(HWND window);
bool IsZoomed(HWND window);
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);

// One pointer-sized value per window, for the window procedure's own use.
LPARAM GetWindowData(HWND window);
void SetWindowData(HWND window, LPARAM value);
DWORD GetWindowStyle(HWND window);

// Scroll bars of the non-client area.
void SetScrollRange(HWND window, int bar, int minimum, int maximum, bool redraw);
int SetScrollPos(HWND window, int bar, int position, bool redraw);
int GetScrollPos(HWND window, int bar);

// Repainting.
void InvalidateRect(HWND window, const RECT* rect, bool erase);
void ValidateRect(HWND window, const RECT* rect);

// Pointer, focus and capture.
enum : int { IDC_ARROW = 1 };
HCURSOR LoadCursor(HINSTANCE instance, int id);
HCURSOR SetCursor(HCURSOR cursor);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
HWND WindowFromPoint(POINT point);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);
bool GetCursorPos(POINT* point);
bool PtInRect(const RECT* rect, POINT point);
