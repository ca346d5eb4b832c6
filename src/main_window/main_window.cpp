#include "main_window/main_window.h"

#include <string>

#include "main_window/class_registry.h"
#include "main_window/keyboard_buffer.h"
#include "main_window/program_end.h"
#include "main_window/window_delivery.h"
#include "main_window/window_procedure.h"
#include "platform/win/win.h"

namespace MainWindow {
namespace {

constexpr std::size_t kCaptionLimit = 127;
// After this long without a handled message, a key poll lets everything through.
constexpr DWORD kDeliverAllAfter = 100000;

std::string className;
WNDCLASS windowClass;
HWND window = nullptr;
HDC drawingSurface = nullptr;
EventSlot slot;
bool closeRequest = false;
MenuHandler menuHandler = nullptr;

}  // namespace

void registerClass(HINSTANCE instance) {
  className = "Tonebell.Main." + std::to_string(instance);
  windowClass = WNDCLASS{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.windowProc = mainWindowProcedure;
  windowClass.instance = instance;
  windowClass.icon = LoadIcon(instance, 1);
  windowClass.cursor = LoadCursor(0, IDC_ARROW);
  windowClass.background = GetSysColorBrush(COLOR_WINDOW);
  windowClass.className = className.c_str();
  ClassRegistry::enter(windowClass);
}

const WNDCLASS& mainClass() { return windowClass; }

void open() {
  slot = {};
  closeRequest = false;
  menuHandler = nullptr;
  KeyboardBuffer::clear();
  window = CreateWindow(className.c_str(), "", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 10, 100, 400,
                        400, nullptr, nullptr, windowClass.instance, nullptr);
  if (!window) fatalError(-12);
  ShowWindow(window, SW_SHOWNORMAL);
  SetScrollRange(window, SB_VERT, 0, 1000, true);
  SetScrollRange(window, SB_HORZ, 0, 1000, true);
  drawingSurface = GetDC(window);
  if (!drawingSurface) fatalError(-12);
  WindowDelivery::setLastMessageTime(GetCurrentTime());
}

void setCaption(std::string_view text) {
  const std::string caption(text.substr(0, std::min(text.size(), kCaptionLimit)));
  SetWindowText(window, caption.c_str());
}

void close() {
  ReleaseDC(window, drawingSurface);
  DestroyWindow(window);
  drawingSurface = nullptr;
  window = nullptr;
}

std::optional<KeyEntry> takeKey() {
  checkBreak();
  if (auto entry = KeyboardBuffer::take()) return entry;
  slot = {};
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  if (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    WindowDelivery::deliver(msg);
    return std::nullopt;
  }
  if (GetCurrentTime() - WindowDelivery::lastMessageTime() >= kDeliverAllAfter) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) WindowDelivery::deliver(msg);
  }
  return std::nullopt;
}

bool keyInputWaiting() {
  MSG msg;
  return KeyboardBuffer::size() > 0 || PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
}

std::optional<DWORD> millisUntilDeliverAll() {
  const DWORD since = GetCurrentTime() - WindowDelivery::lastMessageTime();
  if (since >= kDeliverAllAfter) return std::nullopt;
  return kDeliverAllAfter - since;
}

HWND handle() { return window; }

HDC surface() { return drawingSurface; }

EventSlot& eventSlot() { return slot; }

void noteCloseRequest() { closeRequest = true; }

void clearCloseRequest() { closeRequest = false; }

bool closeRequested() { return closeRequest; }

void setMenuHandler(MenuHandler handler) { menuHandler = handler; }

MenuHandler installedMenuHandler() { return menuHandler; }

}  // namespace MainWindow
