#include "screen/alert_box.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "main_window/class_registry.h"
#include "main_window/main_window.h"
#include "main_window/window_delivery.h"
#include "platform/win/win.h"
#include "screen/alert_labels.h"
#include "screen/alert_layout.h"
#include "screen/alert_text.h"

namespace AlertBox {
namespace {

constexpr int kTextId = -1;

struct OpenAlert {
  HWND window = nullptr;
  HICON icon = nullptr;
  POINT iconAt;
  int buttonCount = 0;
  std::optional<std::int16_t> result;
};

// The class the alerts are made of and the one open, made afresh when the
// class is registered.
struct State {
  std::string className;
  HINSTANCE programInstance = 0;
  WNDPROC mainProcedure = nullptr;
  OpenAlert open;
};

State state;

bool hasIconRoom(int kind) { return kind >= 1 && kind <= 5; }

HICON iconOf(int kind) {
  switch (kind) {
    case 1: return LoadIcon(0, IDI_EXCLAMATION);
    case 2: return LoadIcon(0, IDI_QUESTION);
    case 3: return LoadIcon(0, IDI_HAND);
    case 4: return LoadIcon(0, IDI_ASTERISK);
    case 5: return LoadIcon(state.programInstance, 1);
    default: return nullptr;
  }
}

// Centred on the monitor that holds the main window; the whole screen when
// there is one monitor.
AlertMetrics currentMetrics() {
  const DWORD units = GetDialogBaseUnits();
  MONITORINFO monitor;
  monitor.monitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  GetMonitorInfo(MonitorFromWindow(MainWindow::handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  return {LOWORD(units), HIWORD(units), GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), monitor.monitor};
}

// A line or label wider in the real font than its characters at the average
// width counts as many average characters as it covers, so that it fits.
int lengthToFit(std::string_view text, int baseWidth) {
  const int pixels = LOWORD(GetTextExtent(GetDC(nullptr), text.data(), int(text.size())));
  return baseWidth > 0 ? (pixels + baseWidth - 1) / baseWidth : 0;
}

HWND makeControl(const char* controlClass, const char* text, DWORD style, const RECT& r, HWND parent, int id) {
  return CreateWindow(controlClass, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, parent, reinterpret_cast<HMENU>(std::intptr_t(id)), state.programInstance,
                      nullptr);
}

// The alert window with its text and buttons, hidden; null when any of them
// cannot be made, and then nothing is left behind.
HWND makeAlert(const AlertLayout& layout, const AlertText& text, const AlertLabels& labels, int defaultButton) {
  const RECT& w = layout.window;
  HWND alert = CreateWindowEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, state.className.c_str(), "", WS_POPUP, w.left,
                              w.top, w.right - w.left, w.bottom - w.top, nullptr, nullptr, state.programInstance,
                              nullptr);
  if (!alert) return nullptr;
  bool made = makeControl("STATIC", joinAlertLines(text).c_str(), SS_LEFT, layout.text, alert, kTextId) != nullptr;
  for (std::size_t k = 0; made && k < labels.labels.size(); ++k) {
    const int number = int(k) + 1;
    const DWORD look = number == defaultButton ? DWORD(BS_DEFPUSHBUTTON) : DWORD(BS_PUSHBUTTON);
    made = makeControl("BUTTON", labels.labels[k].c_str(), DWORD(WS_TABSTOP) | look, layout.buttons[k], alert,
                       number) != nullptr;
  }
  if (made) return alert;
  DestroyWindow(alert);
  return nullptr;
}

void deliverEverythingWaiting() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) WindowDelivery::deliver(msg);
}

void throwAwayKeys() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

HWND buttonUnder(POINT at) {
  HWND hit = WindowFromPoint(at);
  if (!hit || GetParent(hit) != state.open.window) return nullptr;
  const int id = GetDlgCtrlID(hit);
  return id >= 1 && id <= state.open.buttonCount ? hit : nullptr;
}

bool pointerInside(HWND button) {
  POINT at;
  GetCursorPos(&at);
  RECT r;
  GetWindowRect(button, &r);
  return PtInRect(&r, at);
}

// A press on a button shows it pressed while the pointer stays inside; the
// release inside chooses it, outside nothing.
void followPress(POINT at) {
  HWND button = buttonUnder(at);
  if (!button) return;
  SendMessage(button, BM_SETSTATE, 1, 0);
  while (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
    SendMessage(button, BM_SETSTATE, pointerInside(button), 0);
    MsgWaitForMultipleObjects(0, nullptr, false, INFINITE, QS_MOUSE);
  }
  const bool inside = pointerInside(button);
  SendMessage(button, BM_SETSTATE, 0, 0);
  if (inside) state.open.result = std::int16_t(GetDlgCtrlID(button));
}

// The alert first, then its controls over it.
void paintNow(HWND alert) {
  UpdateWindow(alert);
  UpdateWindow(GetDlgItem(alert, kTextId));
  for (int number = 1; number <= state.open.buttonCount; ++number) UpdateWindow(GetDlgItem(alert, number));
}

// Forgets the alert however its loop ends, so that the next one can open.
struct ForgetOnExit {
  ~ForgetOnExit() { state.open = OpenAlert{}; }
};

std::int16_t runAlert(HWND alert, int defaultButton) {
  const ForgetOnExit forget;
  state.open.window = alert;
  state.open.result.reset();
  HWND previousFocus = GetFocus();
  throwAwayKeys();
  ShowWindow(alert, SW_SHOW);
  SetCapture(alert);
  HWND focused = defaultButton != 0 ? GetDlgItem(alert, defaultButton) : nullptr;
  // With no default button the alert itself takes the keys.
  SetFocus(focused ? focused : alert);
  paintNow(alert);

  MSG msg;
  while (!state.open.result) {
    if (!GetMessage(&msg, alert, 0, 0)) continue;
    IsDialogMessage(alert, &msg);
    if (msg.message == WM_LBUTTONDOWN && !state.open.result) followPress(msg.pt);
  }

  DestroyWindow(alert);
  ReleaseCapture();
  if (IsWindow(previousFocus)) SetFocus(previousFocus);
  return *state.open.result;
}

// The alert's own cases; false for any other window or message, which the
// main window's procedure handles as usual.
bool handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!window || window != state.open.window) return false;
  result = 0;
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return true;  // never into the keyboard buffer
  switch (message) {
    case WM_PAINT:
      DefWindowProc(window, message, wParam, lParam);
      if (state.open.icon) DrawIcon(GetDC(window), state.open.iconAt.x, state.open.iconAt.y, state.open.icon);
      return true;
    case WM_ERASEBKGND: {
      RECT all;
      GetClientRect(window, &all);
      FillRect(reinterpret_cast<HDC>(wParam), &all, GetStockObject(LTGRAY_BRUSH));
      result = 1;
      return true;
    }
    case WM_CTLCOLOR:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      result = reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
      return true;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return false;
      state.open.result = std::int16_t(LOWORD(wParam));
      return true;
    case WM_CLOSE:
    case WM_SYSCOMMAND:
    case WM_DESTROY: return true;
    default: return false;
  }
}

LRESULT alertProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; handleMessage(window, message, wParam, lParam, result)) return result;
  return state.mainProcedure ? state.mainProcedure(window, message, wParam, lParam)
                             : DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

std::int16_t show(std::int16_t iconKind, std::string_view text, std::int16_t defaultButton, std::string_view labels) {
  if (state.open.window) return 0;  // one alert at a time
  deliverEverythingWaiting();
  const AlertText parsedText = parseAlertText(text);
  const AlertLabels parsedLabels = parseAlertLabels(labels);
  if (!parsedLabels.anyCharacter) return -1;

  const AlertMetrics metrics = currentMetrics();
  AlertSizes sizes;
  sizes.lineCount = int(parsedText.lines.size());
  sizes.longestLine = parsedText.longestLine;
  for (const std::string& line : parsedText.lines)
    sizes.longestLine = std::max(sizes.longestLine, lengthToFit(line, metrics.baseWidth));
  sizes.longestLabel = parsedLabels.longestLabel;
  for (const std::string& label : parsedLabels.shown)
    sizes.longestLabel = std::max(sizes.longestLabel, lengthToFit(label, metrics.baseWidth));
  sizes.buttonCount = int(parsedLabels.labels.size());
  sizes.withIcon = hasIconRoom(iconKind);
  const AlertLayout layout = layOutAlert(sizes, metrics);

  HWND alert = makeAlert(layout, parsedText, parsedLabels, defaultButton);
  if (!alert) return 0;
  state.open.icon = iconOf(iconKind);
  state.open.iconAt = layout.icon;
  state.open.buttonCount = sizes.buttonCount;
  return runAlert(alert, defaultButton);
}

void registerClass(const WNDCLASS& mainClass) {
  state = State{};
  state.programInstance = mainClass.instance;
  state.mainProcedure = mainClass.windowProc;
  state.className = "Tonebell.Alert." + std::to_string(mainClass.instance);
  WNDCLASS alertClass = mainClass;
  alertClass.style |= CS_SAVEBITS;
  alertClass.windowProc = alertProcedure;
  alertClass.className = state.className.c_str();
  ClassRegistry::enter(alertClass);
}

}  // namespace AlertBox
