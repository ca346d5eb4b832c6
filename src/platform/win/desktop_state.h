#pragma once
// The desktop's state, shared by the files of platform/win. It is one
// object per desktop: startDesktop makes it and stopDesktop drops it whole,
// so no window, menu, brush, icon or key state of one desktop reaches the
// next.

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/icon_object.h"
#include "platform/win/menu_object.h"
#include "platform/win/key_state.h"
#include "platform/win/window_object.h"

struct Brush {
  COLORREF color = 0;
};

namespace win {

// The pointer and the Alt key, as our windows' events tell them.
struct InputState {
  POINT pointer;
  WPARAM buttons = 0;  // MK_ flags, as our windows' pointer events tell
  bool altAlone = false;  // Alt went down with no other key since
};

// What the waits keep between one and the next (wait.cpp).
struct WaitState {
  DWORD arrived = 0;  // the kinds of input since the latest wait began
};

// The title selected while a menu is tracked (menu_bar.cpp), and the menu
// dropped from it (menu_popup.cpp); only one of each at a time.
struct MenuBarSelection {
  HWND window = nullptr;
  int title = -1;
};

struct DropDown {
  HWND popup = nullptr;
  HMENU menu = nullptr;
  int highlighted = -1;
};

struct DesktopState {
  display::Display* screen = nullptr;
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::vector<std::unique_ptr<Window>> windows;  // creation order
  std::vector<HWND> order;                       // the same, as handles
  std::deque<MSG> queue;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
  HCURSOR cursor = nullptr;  // as SetCursor last set it
  InputState input;
  KeyState keys;  // what GetAsyncKeyState reads
  WaitState wait;
  std::deque<Menu> menus;  // the program never destroys one
  MenuBarSelection menuBar;
  DropDown dropDown;
  std::deque<Brush> brushes;     // made by CreateSolidBrush
  DrawingSurface screenSurface;  // GetDC(nullptr): measures text, draws nothing
  Icon programIcon;
  Icon standardIcons[IDI_ASTERISK + 1];  // filled as they are first loaded
  std::optional<display::FontMetrics> systemFont;
};

// The desktop started last; to be called only while one is running.
DesktopState& desktop();
bool desktopRunning();

// Called by startDesktop for the parts that start with something in them.
void registerSystemClasses();

}  // namespace win
