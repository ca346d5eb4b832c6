#pragma once
// Drawing surfaces: text, fills, scrolling and icons.

#include "platform/win/types.h"

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  bool erase = false;
  RECT paint;
};

struct TEXTMETRIC {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int externalLeading = 0;
  int averageCharWidth = 0;
};

// Each window keeps one drawing surface for its whole life: GetDC always
// gives the same one, with the attributes last set on it. GetDC(nullptr)
// gives the screen's, which measures text but draws nothing.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);

bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
DWORD GetTextExtent(HDC dc, const char* text, int length);  // width | height << 16
bool TextOut(HDC dc, int x, int y, const char* text, int length);
// Draws text with "&" marking the underlined letter ("&&" shows one "&").
void DrawMnemonicText(HDC dc, int x, int y, const char* text);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
int SetBkMode(HDC dc, int mode);

enum : DWORD { BLACKNESS = 1, WHITENESS = 2, PATCOPY = 3 };
bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD operation);
void FillRect(HDC dc, const RECT* rect, HBRUSH brush);
void FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
HBRUSH SelectBrush(HDC dc, HBRUSH brush);

enum : int { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4 };
HBRUSH GetStockObject(int object);
HBRUSH CreateSolidBrush(COLORREF color);  // lives until the process ends

// The system's colours: the window background is white, whatever the theme.
enum : int { COLOR_WINDOW = 0, COLOR_WINDOWTEXT = 1, COLOR_BTNFACE = 2, COLOR_BTNSHADOW = 3 };
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Moves the client area's content; the area uncovered becomes invalid.
void ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);

enum : int { IDI_APPLICATION = 1, IDI_HAND = 2, IDI_QUESTION = 3, IDI_EXCLAMATION = 4, IDI_ASTERISK = 5 };
// instance 0 with an IDI_ value: a standard icon; the program's instance with 1: its own icon.
HICON LoadIcon(HINSTANCE instance, int id);
bool DrawIcon(HDC dc, int x, int y, HICON icon);

// The program's own icon, 32 x 32, as the platform shows it (caption, alerts).
void SetProgramIcon(int width, int height, const std::uint32_t* argbPixels);
