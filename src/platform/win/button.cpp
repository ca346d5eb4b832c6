// The push button: plain or default look, a dotted focus mark around its
// label, the label's "&" letter underlined, a pressed look. A click, or Space
// pressed and released on it, sends its command to the parent.

#include <string>

#include "platform/win/controls.h"
#include "platform/win/desktop_state.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/display/virtual_keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "platform/win/window_look.h"

namespace win {
namespace {

// Kept in the button's window data.
enum : LPARAM {
  kPressed = 1,
  kSpaceDown = 2,  // Space went down on the button; its release clicks
  kTracking = 4,   // the left mouse button went down on it
};

bool has(HWND button, LPARAM flag) { return (GetWindowData(button) & flag) != 0; }

void set(HWND button, LPARAM flag, bool on) {
  // The flags share one word, so the others are carried over unchanged.
  const LPARAM data = GetWindowData(button);
  SetWindowData(button, on ? data | flag : data & ~flag);
}

// The default look goes with the focus, or with the default style while no
// other push button of the dialog has the focus.
bool looksDefault(HWND button) {
  HWND focus = GetFocus();
  if (focus == button) return true;
  // Only a focused push button under the same parent takes the default look away; focus on another
  // kind of control leaves it with the default style.
  if (isPushButton(focus) && focus->parent == button->parent) return false;
  return (button->style & BS_DEFPUSHBUTTON) != 0;
}

void fill(HDC dc, int left, int top, int right, int bottom, int stock) {
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetStockObject(stock));
}

void drawFocusMark(HDC dc, const RECT& r) {
  HBRUSH black = GetStockObject(BLACK_BRUSH);
  // Every second pixel is filled as a 1 by 1 rectangle: from left 10 to right 15 that is x = 10,
  // 12 and 14. Right and bottom lie just outside the mark, hence the - 1 for those two sides.
  for (int x = r.left; x < r.right; x += 2) {
    const RECT top{x, r.top, x + 1, r.top + 1};
    const RECT bottom{x, r.bottom - 1, x + 1, r.bottom};
    FillRect(dc, &top, black);
    FillRect(dc, &bottom, black);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    const RECT left{r.left, y, r.left + 1, y + 1};
    const RECT right{r.right - 1, y, r.right, y + 1};
    FillRect(dc, &left, black);
    FillRect(dc, &right, black);
  }
}

void drawButton(HWND button, HDC dc) {
  RECT all;
  GetClientRect(button, &all);
  const int w = all.right;
  const int h = all.bottom;
  if (w <= 0 || h <= 0) return;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, OPAQUE);
  // The parent may choose the brush for what stays visible around the frame, such as its four open
  // corners. This fill covers the whole button, so it has to come before the frame and the face.
  HBRUSH around = reinterpret_cast<HBRUSH>(
      SendMessage(button->parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), MAKELPARAM(0, CTLCOLOR_BTN)));
  FillRect(dc, &all, around ? around : GetSysColorBrush(COLOR_WINDOW));

  // A black frame with its corners left out, twice as thick for the default look.
  fill(dc, 1, 0, w - 1, 1, BLACK_BRUSH);
  fill(dc, 1, h - 1, w - 1, h, BLACK_BRUSH);
  fill(dc, 0, 1, 1, h - 1, BLACK_BRUSH);
  fill(dc, w - 1, 1, w, h - 1, BLACK_BRUSH);
  int inset = 1;
  if (looksDefault(button)) {
    const RECT inner{1, 1, w - 1, h - 1};
    FrameRect(dc, &inner, GetStockObject(BLACK_BRUSH));
    inset = 2;
  }
  // The thicker frame takes its pixel from the face, not from the button's size: at a width of 100
  // the face spans 1 to 99 when plain and 2 to 98 with the default look.
  const RECT face{inset, inset, w - inset, h - inset};
  FillRect(dc, &face, GetStockObject(LTGRAY_BRUSH));
  const bool pressed = has(button, kPressed);
  if (pressed) {
    fill(dc, face.left, face.top, face.right, face.top + 1, GRAY_BRUSH);
    fill(dc, face.left, face.top, face.left + 1, face.bottom, GRAY_BRUSH);
  } else {
    fill(dc, face.left, face.top, face.right, face.top + 1, WHITE_BRUSH);
    fill(dc, face.left, face.top, face.left + 1, face.bottom, WHITE_BRUSH);
    // The two-pixel shadow is drawn after the light lines and covers their ends at the lower left
    // and upper right corners.
    fill(dc, face.left, face.bottom - 2, face.right, face.bottom, GRAY_BRUSH);
    fill(dc, face.right - 2, face.top, face.right, face.bottom, GRAY_BRUSH);
  }

  // The width comes from the label without its markers, or "&Yes" would be centred as if it had
  // four characters; the drawing below still gets the raw label, which tells it the letter to
  // underline.
  const std::string shown = shownLabel(button->text);
  const int textWidth = LOWORD(GetTextExtent(dc, shown.data(), int(shown.size())));
  const int textHeight = systemFont().height;
  const int shift = pressed ? 1 : 0;
  const int x = (w - textWidth) / 2 + shift;
  const int y = (h - textHeight) / 2 + shift;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(button) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_BTNSHADOW));
  DrawMnemonicText(dc, x, y, button->text.c_str());
  // The mark reaches two pixels past the text on either side, but is cut to the face inside its
  // light and shadow lines, so a label too wide for the button cannot push it onto the frame.
  if (GetFocus() == button)
    drawFocusMark(dc, intersectRect({x - 2, y, x + textWidth + 2, y + textHeight},
                                    {face.left + 1, face.top + 1, face.right - 2, face.bottom - 2}));
}

void redrawNow(HWND button) {
  // This draws at once instead of waiting for a WM_PAINT, so it has to check for itself that both
  // the button and its top-level window are visible.
  if (!button->visible || !topLevelOf(button)->visible) return;
  drawButton(button, GetDC(button));
}

void setPressed(HWND button, bool pressed) {
  // Mouse moves and repeated key-downs call this again and again; only a real change draws.
  if (has(button, kPressed) == pressed) return;
  set(button, kPressed, pressed);
  redrawNow(button);
}

// The focus changes which button of the dialog looks default.
void refreshDialogButtons(HWND button) {
  // With no parent there are no siblings to update, so only the button itself is repainted.
  if (!button->parent) {
    InvalidateRect(button, nullptr, false);
    return;
  }
  for (HWND sibling : button->parent->children)
    if (isPushButton(sibling)) InvalidateRect(sibling, nullptr, false);
}

void cancelPress(HWND button) {
  // The capture is given back only if this button's mouse press took it, which kTracking tells, so
  // the test has to come before the flags are cleared.
  if (has(button, kTracking) && GetCapture() == button) ReleaseCapture();
  set(button, kTracking | kSpaceDown, false);
  setPressed(button, false);
}

bool pointerInside(HWND button, LPARAM lParam) {
  RECT all;
  GetClientRect(button, &all);
  return PtInRect(&all, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

LRESULT buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(button, &ps);
      drawButton(button, dc);
      EndPaint(button, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the paint covers it all
    case WM_SETFOCUS: refreshDialogButtons(button); return 0;
    case WM_KILLFOCUS:
      // A press that is under way ends without a click: with both flags cleared, the later release
      // of Space or of the mouse button finds nothing to finish.
      cancelPress(button);
      refreshDialogButtons(button);
      return 0;
    case WM_KEYDOWN:
      // Space is ignored during a mouse press, so the two cannot both start a click. A repeated
      // key-down sets the same flag again and changes nothing.
      if (wParam == VK_SPACE && IsWindowEnabled(button) && !has(button, kTracking)) {
        set(button, kSpaceDown, true);
        setPressed(button, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && has(button, kSpaceDown)) {
        set(button, kSpaceDown, false);
        setPressed(button, false);
        // The command goes out last, with the flags cleared and the button drawn up, because the
        // parent may close the dialog while handling it; nothing here touches the button
        // afterwards.
        clickButton(button);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (!IsWindowEnabled(button)) return 0;
      SetFocus(button);
      // The capture keeps the moves and the release coming here even when the pointer leaves the
      // button.
      SetCapture(button);
      set(button, kTracking, true);
      setPressed(button, true);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off the button raises it and dragging back presses it again; kTracking stays set,
      // so only the place of the release decides about the click.
      if (has(button, kTracking)) setPressed(button, pointerInside(button, lParam));
      return 0;
    case WM_LBUTTONUP: {
      // A release whose press began elsewhere is no click.
      if (!has(button, kTracking)) return 0;
      const bool inside = pointerInside(button, lParam);
      cancelPress(button);
      if (inside) clickButton(button);
      return 0;
    }
    // This changes the look only: no flag of a press under way is set and no command is sent.
    case BM_SETSTATE: setPressed(button, wParam != 0); return 0;
    case BM_GETSTATE: return has(button, kPressed) ? LRESULT(BST_PUSHED) : 0;
    case BM_SETSTYLE:
      // Only the two push button bits are replaced; the rest of the style, such as WS_TABSTOP,
      // stays.
      button->style = (button->style & ~DWORD(BS_PUSHBUTTON | BS_DEFPUSHBUTTON)) |
                      (DWORD(wParam) & DWORD(BS_PUSHBUTTON | BS_DEFPUSHBUTTON));
      InvalidateRect(button, nullptr, false);
      return 0;
    default: return DefWindowProc(button, message, wParam, lParam);
  }
}

}  // namespace

void registerButtonClass() {
  WNDCLASS c;
  c.windowProc = buttonProcedure;
  c.className = kButtonClass;
  RegisterClass(&c);
}

bool isPushButton(HWND window) {
  // The handle is checked with isLive before anything is read through it.
  return isLive(window) && window->windowClass && window->windowClass->name == kButtonClass;
}

void clickButton(HWND button) {
  if (!isPushButton(button) || !button->parent) return;
  SendMessage(button->parent, WM_COMMAND, MAKEWPARAM(button->id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

std::string shownLabel(std::string_view label) {
  std::string shown;
  for (std::size_t i = 0; i < label.size(); ++i) {
    // The marker is dropped and the character after it kept as it is: "&Save" gives "Save" and "A
    // && B" gives "A & B". An "&" at the very end marks nothing and is shown.
    if (label[i] == '&' && i + 1 < label.size()) ++i;
    shown += label[i];
  }
  return shown;
}

int mnemonicOf(std::string_view label) {
  for (std::size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    // The cast keeps characters from 0x80 up positive; as a signed char, 0xFF would turn into -1,
    // the answer for no mnemonic.
    if (label[i + 1] != '&') return foldCase(static_cast<unsigned char>(label[i + 1]));
    // Steps over the second "&" of a pair, which would otherwise mark the next letter: "R&&D &Log"
    // gives L, not D.
    ++i;
  }
  return -1;
}

int foldCase(int c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  // These letters lie 0x20 above their capitals, so 0xE9 becomes 0xC9; 0xF7 is the division sign
  // and has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    // The remaining small letters have capitals at no common distance, so each is listed.
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

}  // namespace win
