// The platform's own small modal message box: a caption strip, an icon, the
// text and OK or Oui/Non push buttons, centred on a monitor above all else.
// Its loop takes only its own messages, so the rest of the program waits.

#include "platform/win/message_box.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/win/controls.h"
#include "platform/win/desktop_state.h"
#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/monitor.h"
#include "platform/win/queue.h"
#include "platform/win/text_wrap.h"
#include "platform/win/window.h"
#include "platform/win/window_look.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

// Builds a message box, runs it until a button is chosen and returns the answer. MessageBox keeps
// a BoxState on its own stack and hangs it on the window, layOut works out all sizes before the
// window is created, and boxProcedure writes the answer into that state, which ends the loop.
// Without a running desktop, or if a window can't be created, the text goes to stderr instead.
// registerMessageBoxClass has to run before the first box can be created.
constexpr const char* kMessageBoxClass = "#MessageBox";
constexpr const char* kDefaultCaption = "Erreur";

struct BoxButton {
  const char* label;
  int answer;
};

// Lives in MessageBox's frame for as long as the window does. An answer of 0 means the user has
// not decided yet, so no button may use 0 as its identifier.
struct BoxState {
  bool yesNo = false;
  HICON icon = nullptr;
  int margin = 0;
  int answer = 0;
};

BoxState* stateOf(HWND box) { return reinterpret_cast<BoxState*>(GetWindowData(box)); }

HICON iconFor(UINT type) {
  // The icon kind sits in bits 4 to 7, so the button kind and the modality flag don't disturb the
  // choice.
  switch (type & 0xF0) {
    case MB_ICONHAND: return LoadIcon(0, IDI_HAND);
    case MB_ICONQUESTION: return LoadIcon(0, IDI_QUESTION);
    case MB_ICONEXCLAMATION: return LoadIcon(0, IDI_EXCLAMATION);
    case MB_ICONASTERISK: return LoadIcon(0, IDI_ASTERISK);
    default: return nullptr;
  }
}

// Esc and the close request answer No in a Yes/No box, OK in an OK box.
void answer(BoxState& state, int id) {
  if (id == IDCANCEL) id = state.yesNo ? IDNO : IDOK;
  // Other identifiers are ignored and leave the box open.
  if (id == IDOK || id == IDYES || id == IDNO) state.answer = id;
}

LRESULT boxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  BoxState* state = stateOf(box);
  // Messages sent while the window is being created arrive before MessageBox has attached the
  // state.
  if (!state) return DefWindowProc(box, message, wParam, lParam);
  // Keys are acted on by IsDialogMessage in MessageBox's loop. Those that still reach the box
  // itself stop here.
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return 0;
  switch (message) {
    case WM_ERASEBKGND: {
      RECT all;
      GetClientRect(box, &all);
      FillRect(reinterpret_cast<HDC>(wParam), &all, GetStockObject(LTGRAY_BRUSH));
      return 1;
    }
    // Gives the child controls the same grey as the box, with no background behind their letters.
    case WM_CTLCOLOR:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
    case WM_PAINT:
      DefWindowProc(box, message, wParam, lParam);
      // Drawn after the default painting, which could otherwise cover it.
      if (state->icon) DrawIcon(GetDC(box), state->margin, state->margin, state->icon);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) answer(*state, LOWORD(wParam));
      return 0;
    case WM_CLOSE: answer(*state, IDCANCEL); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of its code, so they are masked off
      // before comparing. Every other system command is swallowed.
      if ((wParam & 0xFFF0) == SC_CLOSE) answer(*state, IDCANCEL);
      return 0;
    default: return DefWindowProc(box, message, wParam, lParam);
  }
}

int widest(const std::vector<std::string>& rows) {
  int width = 0;
  for (const std::string& row : rows) width = std::max(width, screen().textWidth(row));
  return width;
}

struct Layout {
  RECT outer;  // screen coordinates
  RECT text;   // client coordinates
  std::vector<RECT> buttons;
};

// Centred on the monitor, and at most three quarters of it wide.
Layout layOut(const std::string& text, const std::string& caption, bool hasIcon, int buttonCount, int margin,
              const RECT& monitor) {
  const display::FontMetrics& font = systemFont();
  const int screenWidth = monitor.right - monitor.left;
  const int screenHeight = monitor.bottom - monitor.top;
  const int iconSide = GetSystemMetrics(SM_CXICON);
  const int textLeft = margin + (hasIcon ? iconSide + margin : 0);
  // The limit is what remains of three quarters of the monitor after the text's left edge: on 800
  // pixels with margin 16 and a 32 pixel icon, 600 - 64 = 536. The floor of eight average
  // characters keeps it positive on a very narrow monitor.
  const std::vector<std::string> rows = wrapText(text, std::max(8 * font.averageWidth, screenWidth * 3 / 4 - textLeft));
  const int textWidth = widest(rows);
  const int textHeight = int(rows.size()) * font.height;
  int textTop = margin;
  // Text shorter than the icon is centred beside it: one row of 16 against 32 moves down by 8.
  // Taller text starts at the margin.
  if (hasIcon && textHeight < iconSide) textTop += (iconSide - textHeight) / 2;
  const int contentBottom = std::max(textTop + textHeight, hasIcon ? margin + iconSide : margin);

  // All buttons share one width, measured from "Non" with two average characters of room on each
  // side.
  const int buttonWidth = std::max(screen().textWidth("Non"), 3 * font.averageWidth) + 4 * font.averageWidth;
  const int buttonHeight = font.height + 8;
  const int gap = 2 * font.averageWidth;
  const int rowWidth = buttonCount * buttonWidth + (buttonCount - 1) * gap;
  // The widest of text, button row and caption decides, so a short message under a long caption
  // still shows the caption.
  const int clientWidth =
      std::max({textLeft + textWidth + margin, rowWidth + 2 * margin, screen().textWidth(caption) + 4 * margin});
  const int buttonsTop = contentBottom + margin;
  const int clientHeight = buttonsTop + buttonHeight + margin;

  Layout layout;
  layout.text = {textLeft, textTop, textLeft + textWidth, textTop + textHeight};
  int left = (clientWidth - rowWidth) / 2;
  for (int i = 0; i < buttonCount; ++i) {
    layout.buttons.push_back({left, buttonsTop, left + buttonWidth, buttonsTop + buttonHeight});
    left += buttonWidth + gap;
  }
  // From here on the sizes include the frame on both sides and the caption strip, because
  // CreateWindowEx takes outer sizes.
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  const int width = clientWidth + 2 * frame;
  const int height = clientHeight + 2 * frame + GetSystemMetrics(SM_CYCAPTION);
  // The monitor's own origin is added: for one starting at 800 and 800 wide, a box of 300 goes to
  // 1050.
  const int x = monitor.left + (screenWidth - width) / 2;
  const int y = monitor.top + (screenHeight - height) / 2;
  layout.outer = {x, y, x + width, y + height};
  return layout;
}

HWND makeChild(const char* className, const char* text, DWORD style, const RECT& r, HWND parent, int id) {
  // For a child window the menu parameter carries its identifier, which GetDlgItem and WM_COMMAND
  // use later.
  return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      parent, reinterpret_cast<HMENU>(std::intptr_t(id)), 0, nullptr);
}

// With no screen to show it on, the message still reaches the user.
int reportWithoutBox(const std::string& caption, const std::string& text) {
  // The texts are in code page 1252 and are converted to UTF-8 for the terminal. The 0 returned is
  // no button's identifier, so a caller can tell that nobody answered.
  std::fprintf(stderr, "%s: %s\n", platform::cp1252ToUtf8(caption).c_str(), platform::cp1252ToUtf8(text).c_str());
  return 0;
}

}  // namespace

void registerMessageBoxClass() {
  WNDCLASS c;
  c.style = CS_SAVEBITS;
  c.windowProc = boxProcedure;
  c.className = kMessageBoxClass;
  c.cursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(&c);
}

}  // namespace win

using namespace win;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const std::string message = text ? text : "";
  const std::string title = caption ? caption : kDefaultCaption;
  if (!desktopRunning()) return reportWithoutBox(title, message);

  BoxState state;
  // The button kind is the low four bits. Anything but MB_YESNO gives a single OK button.
  state.yesNo = (type & 0xF) == MB_YESNO;
  state.icon = iconFor(type);
  state.margin = 2 * systemFont().averageWidth;
  const std::vector<BoxButton> buttons =
      state.yesNo ? std::vector<BoxButton>{{"&Oui", IDYES}, {"&Non", IDNO}} : std::vector<BoxButton>{{"OK", IDOK}};
  // On the monitor of its owner, or of the window the user works in.
  MONITORINFO monitor;
  // Preset to the whole screen, so layOut has a usable area if GetMonitorInfo fills in nothing.
  monitor.monitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  GetMonitorInfo(MonitorFromWindow(IsWindow(owner) ? owner : desktop().active, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const Layout layout =
      layOut(message, title, state.icon != nullptr, int(buttons.size()), state.margin, monitor.monitor);

  HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kMessageBoxClass, title.c_str(), WS_POPUP | WS_CAPTION,
                            layout.outer.left, layout.outer.top, layout.outer.right - layout.outer.left,
                            layout.outer.bottom - layout.outer.top, nullptr, nullptr, 0, nullptr);
  if (!box) return reportWithoutBox(title, message);
  // The window holds a bare pointer to a local variable, so each way out from here must destroy
  // the box before returning.
  SetWindowData(box, reinterpret_cast<LPARAM>(&state));
  bool made = makeChild(kStaticClass, message.c_str(), SS_LEFT, layout.text, box, -1) != nullptr;
  // After the first failure no further child is created. The first button is the default one, so
  // Oui in a Yes/No box.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    made = made && makeChild(kButtonClass, buttons[i].label,
                             DWORD(WS_TABSTOP) | DWORD(i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), layout.buttons[i],
                             box, buttons[i].answer) != nullptr;
  if (!made) {
    DestroyWindow(box);
    return reportWithoutBox(title, message);
  }

  // Both are noted before the box takes them over, so they can be given back at the end. The
  // capture has to go, or pointer messages would keep flowing to its holder instead of the
  // buttons.
  HWND previousFocus = GetFocus();
  HWND previousCapture = GetCapture();
  ReleaseCapture();
  ShowWindow(box, SW_SHOW);
  SetFocus(GetDlgItem(box, buttons.front().answer));
  // Paints the box and then its children at once, before the loop starts waiting.
  UpdateWindow(box);
  for (HWND child : box->children) UpdateWindow(child);

  MSG msg;
  while (state.answer == 0)
    if (GetMessage(&msg, box, 0, 0)) IsDialogMessage(box, &msg);

  DestroyWindow(box);
  // The earlier windows may have been destroyed while the box was open, so each handle is checked
  // before use.
  if (IsWindow(previousFocus)) SetFocus(previousFocus);
  if (IsWindow(previousCapture)) SetCapture(previousCapture);
  return state.answer;
}
