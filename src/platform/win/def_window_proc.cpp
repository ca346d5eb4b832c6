// What a window does with a message its own procedure leaves to the system.

#include "platform/win/desktop_state.h"
#include "platform/win/gdi.h"
#include "platform/display/virtual_keys.h"
#include "platform/win/menu_bar.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

using namespace win;

namespace {

LRESULT eraseBackground(HWND window, HDC dc) {
  HBRUSH brush = window->windowClass->background;
  // The answer 0 tells the sender that the background has not been erased.
  if (!brush || !dc) return 0;
  RECT all;
  GetClientRect(window, &all);
  FillRect(dc, &all, brush);
  return 1;
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  // Nothing is drawn between the two calls; they are made because they mark the window as painted,
  // without which it would go on being asked to paint.
  BeginPaint(window, &ps);
  EndPaint(window, &ps);
}

void pressOnNonClient(HWND window, LRESULT hit, LPARAM lParam) {
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (hit) {
    case HTMENU: trackMenuBarMouse(window, at); break;
    case HTVSCROLL: trackScrollBar(window, SB_VERT, at); break;
    case HTHSCROLL: trackScrollBar(window, SB_HORZ, at); break;
    default: break;
  }
}

LRESULT systemCommand(HWND window, WPARAM command, LPARAM lParam) {
  // The low four bits are not part of the command and are masked off before comparing.
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); break;
    // lParam holds the letter typed with Alt, or 0 when the bar is selected without one.
    case SC_KEYMENU: trackMenuBarKey(topLevelOf(window), int(lParam)); break;
    default: break;
  }
  return 0;
}

// Alt+F4 closes, F10 and Alt alone select the menu bar, Alt+letter opens a menu.
LRESULT systemKey(HWND window, UINT message, WPARAM key) {
  bool& altAlone = desktop().input.altAlone;
  HWND top = topLevelOf(window);
  if (message == WM_SYSKEYDOWN) {
    // Any other key pressed while Alt is down clears the mark, so letting go of Alt after Alt+F4
    // does not select the menu bar.
    altAlone = key == VK_MENU;
    // Posted rather than sent, so the window closes only after this key message has been dealt
    // with.
    if (key == VK_F4) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (key == VK_F10) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
  }
  if (message == WM_SYSKEYUP) {
    if (key == VK_MENU && altAlone) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    altAlone = false;
    return 0;
  }
  // A character typed with Alt also ends the mark, or the release of Alt would select the bar once
  // more.
  altAlone = false;
  if (message == WM_SYSCHAR) SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(key & 0xFF));
  return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Has to come first, since the cases below read the window through its handle.
  if (!isLive(window)) return 0;
  switch (message) {
    case WM_PAINT: paint(window); return 0;
    case WM_ERASEBKGND: return eraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_NCHITTEST: return hitTest(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN: pressOnNonClient(window, LRESULT(wParam), lParam); return 0;
    case WM_SYSCOMMAND: return systemCommand(window, wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return systemKey(window, message, wParam);
    case WM_KEYDOWN:
      // F10 may also arrive as an ordinary key and then selects the menu bar just the same.
      if (wParam == VK_F10) SendMessage(topLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    // A procedure that wants to ask first, or to stay open, must handle WM_CLOSE itself.
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_QUERYENDSESSION: return 1;
    default: return 0;
  }
}
