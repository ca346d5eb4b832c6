/*
 * Turns window messages into codes in the event slot, and typed characters and special keys into
 * keyboard buffer entries as well. A case that returns has settled its message; one that breaks
 * still goes to DefWindowProc for the default handling.
 */
#include "main_window/window_procedure.h"

#include <cstdint>

#include "main_window/keyboard_buffer.h"
#include "main_window/main_window.h"
#include "platform/win/win.h"

namespace {

// Keys that enter the buffer on their key-down, as minus their code; all
// others arrive through their character.
bool isSpecialKey(WPARAM key) {
  // VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrows.
  return key == VK_CANCEL || (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE ||
         (key >= VK_F1 && key <= VK_F16);
}

// Bits 16 to 23 of a key message's lParam hold the scan code.
std::uint16_t scanCodeOf(LPARAM lParam) { return std::uint16_t((lParam >> 16) & 0xFF); }

// F1, with virtual-key code 0x70 and scan code 0x3B, is entered as value -112 and word 0x3B70.
void addKey(int value, int lowByte, LPARAM lParam) {
  KeyboardBuffer::add({static_cast<std::int16_t>(value),
                       static_cast<std::uint16_t>(scanCodeOf(lParam) * 256 + (lowByte & 0xFF))});
}

void scrolled(HWND window, int bar, WPARAM wParam, EventSlot& slot) {
  const int code = LOWORD(wParam);
  // Both bars share these codes: SB_THUMBPOSITION, which is 4, gives 11.
  slot.code = static_cast<std::int16_t>(kEventScrollFirst + code);
  // The thumb is moved only when a drag of it ends; other scroll actions are just reported in the
  // slot.
  if (code == SB_THUMBPOSITION) SetScrollPos(window, bar, HIWORD(wParam), true);
}

}  // namespace

LRESULT mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EventSlot& slot = MainWindow::eventSlot();
  switch (message) {
    case WM_CLOSE:
      slot.code = kEventClose;
      MainWindow::noteCloseRequest();
      // DefWindowProc would destroy the window here; returning leaves the decision to the program.
      return 0;
    case WM_COMMAND:
      slot.menuId = static_cast<std::int16_t>(LOWORD(wParam));
      // lParam is 0 for a menu choice and holds the control's handle when a control sent the
      // command.
      slot.code = lParam == 0 ? kEventMenu : kEventCommand;
      break;
    case WM_CHAR:
      slot.code = kEventKey;
      addKey(int(wParam & 0xFF), int(wParam & 0xFF), lParam);
      break;
    case WM_KEYDOWN:
      slot.code = kEventKey;
      if (isSpecialKey(wParam)) addKey(-int(wParam), int(wParam), lParam);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The BeginPaint and EndPaint pair marks the area as painted; without it WM_PAINT would keep
      // coming.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      slot.code = kEventPaint;
      return 0;
    }
    case WM_SIZE:
      slot.code = wParam == SIZE_MINIMIZED ? kEventMinimized
                  : wParam == SIZE_MAXIMIZED ? kEventMaximized
                                             : kEventSized;
      break;
    case WM_MOVE:
      slot.code = kEventMove;
      break;
    case WM_HSCROLL:
      scrolled(window, SB_HORZ, wParam, slot);
      break;
    case WM_VSCROLL:
      scrolled(window, SB_VERT, wParam, slot);
      break;
    case WM_NCHITTEST: {
      // The default answer is needed first, since only over the client area is the cursor set to
      // the arrow.
      const LRESULT hit = DefWindowProc(window, message, wParam, lParam);
      if (hit == HTCLIENT) SetCursor(LoadCursor(0, IDC_ARROW));
      return hit;
    }
    case WM_QUERYENDSESSION:
      return 1;
    default:
      if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        slot.code = message == WM_MOUSEMOVE ? kEventMouseMove : kEventMouseButton;
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
