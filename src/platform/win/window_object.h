#pragma once
// What the platform keeps for each window. Internal to platform/win.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/win/types.h"
#include "platform/win/window.h"

// A registered class keeps its own copy of the name it was given.
struct WindowClass : WNDCLASS {
  std::string name;
};

struct ScrollBar {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
};

struct DrawingSurface {
  HWND window = nullptr;
  COLORREF textColor = 0;
  COLORREF backColor = 0xFFFFFF;
  int backMode = 2;  // OPAQUE
  HBRUSH brush = nullptr;
  bool painting = false;
  RECT paintClip;  // client coordinates, while painting
};

struct Window {
  const WindowClass* windowClass = nullptr;
  WNDPROC windowProc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  std::vector<HWND> children;
  int id = 0;  // a child's control identifier
  HMENU menu = nullptr;
  std::string text;
  display::NativeWindow native = 0;  // top-level windows only
  display::Rect nativeArea;          // screen coordinates of the native area
  RECT childRect;                    // a child's place in its parent's client area
  display::FrameExtents frame;
  bool visible = false;
  bool enabled = true;
  bool destroying = false;
  bool iconic = false;
  bool zoomed = false;
  ScrollBar horizontal;
  ScrollBar vertical;
  bool invalid = false;
  bool eraseInvalid = false;
  RECT invalidRect;  // client coordinates
  DrawingSurface surface;
  LPARAM data = 0;
};

namespace win {

bool isLive(HWND window);
HWND topLevelOf(HWND window);
bool isSelfOrDescendant(HWND ancestor, HWND window);
display::Display& screen();

// Geometry in the native window of the window's top level.
RECT clientInNative(HWND window);  // the client area
RECT menuBarInNative(HWND window);  // empty without a menu
RECT scrollBarInNative(HWND window, int bar);  // empty without that bar
POINT clientOriginOnScreen(HWND window);
display::Rect toRect(const RECT& r);
RECT fromRect(const display::Rect& r);
RECT intersectRect(const RECT& a, const RECT& b);
bool isEmptyRect(const RECT& r);
display::Color toColor(COLORREF color);

// Non-client area.
void paintNonClient(HWND window);
LRESULT hitTest(HWND window, POINT screenPoint);
void trackScrollBar(HWND window, int bar, POINT screenPoint);

// Repainting.
void invalidateClient(HWND window, const RECT& rect, bool erase);
HWND windowNeedingPaint(HWND filter);


// Windows in creation order (parents before their children).
const std::vector<HWND>& allWindows();

}  // namespace win
