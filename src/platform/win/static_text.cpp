// The static text control: its text left-aligned, broken into rows within
// its box; what falls below the box is not shown. The parent chooses the
// colours and the background brush through WM_CTLCOLOR.

#include "platform/win/controls.h"
#include "platform/win/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/text_wrap.h"
#include "platform/win/window.h"
#include "platform/win/window_look.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

// The defaults first, so that a parent that does not answer still gets a
// readable control.
HBRUSH askColors(HWND window, HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetBkMode(dc, OPAQUE);
  const LRESULT answer =
      SendMessage(window->parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), MAKELPARAM(0, CTLCOLOR_STATIC));
  HBRUSH brush = reinterpret_cast<HBRUSH>(answer);
  return brush ? brush : GetSysColorBrush(COLOR_WINDOW);
}

void paintStatic(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT all;
  GetClientRect(window, &all);
  FillRect(dc, &all, askColors(window, dc));
  const int rowHeight = systemFont().height;
  int y = 0;
  for (const std::string& row : wrapText(window->text, all.right)) {
    if (y >= all.bottom) break;
    TextOut(dc, 0, y, row.data(), int(row.size()));
    y += rowHeight;
  }
  EndPaint(window, &ps);
}

LRESULT staticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: paintStatic(window); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills it
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void registerStaticClass() {
  WNDCLASS c;
  c.windowProc = staticProcedure;
  c.className = kStaticClass;
  RegisterClass(&c);
}

}  // namespace win
