// The platform's own small modal message box: a caption, an icon, the text
// and OK or Oui/Non, centred on the screen above everything else.

#include "platform/win/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/desktop_state.h"
#include "platform/win/win.h"
#include "platform/win/window_look.h"

namespace {

constexpr const char* kClassName = "#MessageBox";
constexpr const char* kDefaultCaption = "Erreur";

struct BoxButton {
  const char* label;
  int answer;
  int mnemonic;  // the letter's virtual-key code
  RECT rect;     // client coordinates
};

struct Box {
  std::string text;
  HICON icon = nullptr;
  std::vector<BoxButton> buttons;
  int focus = 0;
  int pressed = -1;
  int answer = 0;
};

Box* boxOf(HWND window) { return reinterpret_cast<Box*>(GetWindowData(window)); }

void paintBox(HWND window, Box& box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT all;
  GetClientRect(window, &all);
  FillRect(dc, &all, GetStockObject(LTGRAY_BRUSH));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  if (box.icon) DrawIcon(dc, 12, 12, box.icon);
  TextOut(dc, 56, 20, box.text.c_str(), int(box.text.size()));
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    const BoxButton& b = box.buttons[i];
    const bool down = int(i) == box.pressed;
    const HWND top = win::topLevelOf(window);
    const RECT c = win::clientInNative(window);
    const RECT native{b.rect.left + c.left, b.rect.top + c.top, b.rect.right + c.left, b.rect.bottom + c.top};
    if (down) win::drawSunkenBox(top->native, native);
    else win::drawRaisedBox(top->native, native);
    if (int(i) == box.focus) FrameRect(dc, &b.rect, GetStockObject(BLACK_BRUSH));
    const int width = LOWORD(GetTextExtent(dc, b.label, int(std::string_view(b.label).size()))) -
                      (std::string_view(b.label).find('&') != std::string_view::npos
                           ? LOWORD(GetTextExtent(dc, "&", 1))
                           : 0);
    const int x = (b.rect.left + b.rect.right - width) / 2 + (down ? 1 : 0);
    const int y = (b.rect.top + b.rect.bottom - win::systemFont().height) / 2 + (down ? 1 : 0);
    DrawMnemonicText(dc, x, y, b.label);
  }
  EndPaint(window, &ps);
}

int buttonAt(const Box& box, POINT p) {
  for (std::size_t i = 0; i < box.buttons.size(); ++i)
    if (PtInRect(&box.buttons[i].rect, p)) return int(i);
  return -1;
}

void choose(HWND window, Box& box, int index) {
  if (index >= 0 && index < int(box.buttons.size())) box.answer = box.buttons[std::size_t(index)].answer;
  InvalidateRect(window, nullptr, true);
}

// Esc answers No in a Yes/No box and OK in an OK box: the box's last button.
void key(HWND window, Box& box, WPARAM key) {
  const int count = int(box.buttons.size());
  switch (key) {
    case VK_RETURN:
    case VK_SPACE: choose(window, box, box.focus); return;
    case VK_ESCAPE: choose(window, box, count - 1); return;
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN:
      box.focus = (box.focus + 1) % count;
      InvalidateRect(window, nullptr, true);
      return;
    case VK_LEFT:
    case VK_UP:
      box.focus = (box.focus + count - 1) % count;
      InvalidateRect(window, nullptr, true);
      return;
    default: break;
  }
  for (int i = 0; i < count; ++i)
    if (box.buttons[std::size_t(i)].mnemonic == int(key)) choose(window, box, i);
}

LRESULT boxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* box = boxOf(window);
  if (!box) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: paintBox(window, *box); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: key(window, *box, wParam); return 0;
    case WM_LBUTTONDOWN:
      box->pressed = buttonAt(*box, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (box->pressed >= 0) box->focus = box->pressed;
      InvalidateRect(window, nullptr, true);
      return 0;
    case WM_LBUTTONUP: {
      const int over = buttonAt(*box, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      const int was = box->pressed;
      box->pressed = -1;
      if (was >= 0 && over == was) choose(window, *box, was);
      else InvalidateRect(window, nullptr, true);
      return 0;
    }
    case WM_CLOSE: return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

namespace win {

void registerMessageBoxClass() {
  WNDCLASS c;
  c.style = CS_SAVEBITS;
  c.windowProc = boxProcedure;
  c.className = kClassName;
  RegisterClass(&c);
}

}  // namespace win

int MessageBox(HWND, const char* text, const char* caption, UINT type) {
  Box box;
  box.text = text ? text : "";
  if (type & MB_ICONHAND) box.icon = LoadIcon(0, IDI_HAND);
  if ((type & 0xF) == MB_YESNO) {
    box.buttons = {{"&Oui", IDYES, 'O', {}}, {"&Non", IDNO, 'N', {}}};
  } else {
    box.buttons = {{"OK", IDOK, 'O', {}}};
  }
  const display::FontMetrics& font = win::systemFont();
  const int buttonWidth = 10 * font.averageWidth;
  const int buttonHeight = font.height + 10;
  const int count = int(box.buttons.size());
  const int buttonsWidth = count * buttonWidth + (count - 1) * 12;
  const int textWidth = win::screen().textWidth(box.text);
  const int clientWidth = std::max({56 + textWidth + 24, buttonsWidth + 40, 200});
  const int clientHeight = 56 + buttonHeight + 16;
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  const int captionHeight = GetSystemMetrics(SM_CYCAPTION);
  const int width = clientWidth + 2 * frame;
  const int height = clientHeight + 2 * frame + captionHeight;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  int left = (clientWidth - buttonsWidth) / 2;
  for (BoxButton& b : box.buttons) {
    b.rect = {left, 56, left + buttonWidth, 56 + buttonHeight};
    left += buttonWidth + 12;
  }

  HWND window = CreateWindowEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kClassName, caption ? caption : kDefaultCaption,
                               WS_POPUP | WS_CAPTION, x, y, width, height, nullptr, nullptr, 0, nullptr);
  if (!window) return 0;
  SetWindowData(window, reinterpret_cast<LPARAM>(&box));
  HWND previousFocus = GetFocus();
  HWND previousCapture = GetCapture();
  ShowWindow(window, SW_SHOW);
  SetFocus(window);
  SetCapture(window);
  UpdateWindow(window);
  MSG msg;
  while (box.answer == 0 && GetMessage(&msg, window, 0, 0)) DispatchMessage(&msg);
  ReleaseCapture();
  SetWindowData(window, 0);
  DestroyWindow(window);
  if (IsWindow(previousFocus)) SetFocus(previousFocus);
  if (IsWindow(previousCapture)) SetCapture(previousCapture);
  return box.answer;
}
