/*
 * Keeps the main window's handle, drawing surface, event slot and close flag in one state, which
 * other code reaches through these functions. registerClass must come before open, which creates
 * the window from the class name and instance stored there. Then takeKey feeds the program: it
 * returns a buffered key or, when there is none, may pass waiting messages through WindowDelivery
 * to the window procedure, which fills the buffer and the slot.
 */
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

// The window's state, made afresh when its class is registered.
struct State {
  std::string className;
  WNDCLASS windowClass;
  HWND window = nullptr;
  HDC drawingSurface = nullptr;
  EventSlot slot;
  bool closeRequest = false;
  MenuHandler menuHandler = nullptr;
};

State state;

}  // namespace

void registerClass(HINSTANCE instance) {
  // This also drops an installed menu handler, so setMenuHandler has to be called after
  // registration.
  state = State{};
  state.className = "Tonebell.Main." + std::to_string(instance);
  state.windowClass.style = CS_HREDRAW | CS_VREDRAW;
  state.windowClass.windowProc = mainWindowProcedure;
  state.windowClass.instance = instance;
  state.windowClass.icon = LoadIcon(instance, 1);
  state.windowClass.cursor = LoadCursor(0, IDC_ARROW);
  state.windowClass.background = GetSysColorBrush(COLOR_WINDOW);
  state.windowClass.className = state.className.c_str();
  ClassRegistry::enter(state.windowClass);
}

const WNDCLASS& mainClass() { return state.windowClass; }

void open() {
  KeyboardBuffer::clear();
  state.window = CreateWindow(state.className.c_str(), "", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 10,
                              100, 400, 400, nullptr, nullptr, state.windowClass.instance, nullptr);
  // fatalError does not return, so the calls below can count on a window.
  if (!state.window) fatalError(-12);
  ShowWindow(state.window, SW_SHOWNORMAL);
  SetScrollRange(state.window, SB_VERT, 0, 1000, true);
  SetScrollRange(state.window, SB_HORZ, 0, 1000, true);
  state.drawingSurface = GetDC(state.window);
  if (!state.drawingSurface) fatalError(-12);
  // The time without messages counts from the opening; the initial 0 could make the first poll let
  // everything through.
  WindowDelivery::setLastMessageTime(GetCurrentTime());
}

void setCaption(std::string_view text) {
  // A string_view need not end in a zero byte, so the text, cut to 127 bytes, is copied before
  // c_str() is used.
  const std::string caption(text.substr(0, std::min(text.size(), kCaptionLimit)));
  SetWindowText(state.window, caption.c_str());
}

void close() {
  // The surface belongs to the window and is given back while the window still exists.
  ReleaseDC(state.window, state.drawingSurface);
  DestroyWindow(state.window);
  state.drawingSurface = nullptr;
  state.window = nullptr;
}

std::optional<KeyEntry> takeKey() {
  checkBreak();
  if (auto entry = KeyboardBuffer::take()) return entry;
  state.slot = {};
  // Waiting mouse messages are taken off the queue and dropped without reaching the window
  // procedure.
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  if (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    WindowDelivery::deliver(msg);
    // Even when this delivery has put a key in the buffer, the caller gets it only from its next
    // call.
    return std::nullopt;
  }
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms. Each delivery in the loop renews the last time, so the wait starts again.
  if (GetCurrentTime() - WindowDelivery::lastMessageTime() >= kDeliverAllAfter) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) WindowDelivery::deliver(msg);
  }
  return std::nullopt;
}

bool keyInputWaiting() {
  MSG msg;
  // PM_NOREMOVE leaves the message in the queue for takeKey.
  return KeyboardBuffer::size() > 0 || PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
}

std::optional<DWORD> millisUntilDeliverAll() {
  // With 40,000 ms gone since the last message, 60,000 remain.
  const DWORD since = GetCurrentTime() - WindowDelivery::lastMessageTime();
  if (since >= kDeliverAllAfter) return std::nullopt;
  return kDeliverAllAfter - since;
}

HWND handle() { return state.window; }

HDC surface() { return state.drawingSurface; }

EventSlot& eventSlot() { return state.slot; }

void noteCloseRequest() { state.closeRequest = true; }

void clearCloseRequest() { state.closeRequest = false; }

bool closeRequested() { return state.closeRequest; }

void setMenuHandler(MenuHandler handler) { state.menuHandler = handler; }

MenuHandler installedMenuHandler() { return state.menuHandler; }

}  // namespace MainWindow
