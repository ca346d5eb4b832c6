/*
 * Holds the one main window, its drawing surface, the event slot and the menu handler for the rest
 * of the program. open has to come before the calls that use the window, and close ends their use.
 * While a command runs, takeKey stands in for the main loop and lets selected messages through.
 */
#include "app/main_window.h"

#include <string>

#include "app/keyboard_buffer.h"
#include "app/program.h"
#include "app/program_classes.h"
#include "app/window_delivery.h"
#include "platform/win/win.h"
#include "screen/text_console.h"

namespace MainWindow {
namespace {

constexpr std::size_t kCaptionLimit = 127;
// After this long without a handled message, a key poll lets everything through.
constexpr DWORD kDeliverAllAfter = 100000;

HWND window = nullptr;
HDC drawingSurface = nullptr;
EventSlot slot;
MenuHandler menuHandler = nullptr;

}  // namespace

// The surface needs the window, and the console needs both. Stamping the time last makes takeKey
// count its quiet period from here.
void open() {
  slot = {};
  menuHandler = nullptr;
  KeyboardBuffer::clear();
  window = CreateWindow(ProgramClasses::mainClassName(), "",
                        WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 10, 100, 400, 400, nullptr, nullptr,
                        ProgramClasses::instance(), nullptr);
  if (!window) fatalError(-12);
  ShowWindow(window, SW_SHOWNORMAL);
  SetScrollRange(window, SB_VERT, 0, 1000, true);
  SetScrollRange(window, SB_HORZ, 0, 1000, true);
  drawingSurface = GetDC(window);
  if (!drawingSurface) fatalError(-12);
  TextConsole::setUp(window, drawingSurface);
  WindowDelivery::setLastMessageTime(GetCurrentTime());
}

void setCaption(std::string_view text) {
  // The copy cuts the text at 127 characters and gives SetWindowText the terminating null a
  // string_view may lack.
  const std::string caption(text.substr(0, std::min(text.size(), kCaptionLimit)));
  SetWindowText(window, caption.c_str());
}

void close() {
  // The surface is released while its window still exists.
  ReleaseDC(window, drawingSurface);
  DestroyWindow(window);
  drawingSurface = nullptr;
  window = nullptr;
}

// A buffered key is returned at once. Otherwise queued mouse messages are dropped and at most one
// key message is delivered, with no key returned from this call.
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
  // Unsigned subtraction keeps the elapsed milliseconds right when the tick counter wraps past
  // zero.
  if (GetCurrentTime() - WindowDelivery::lastMessageTime() >= kDeliverAllAfter) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) WindowDelivery::deliver(msg);
  }
  return std::nullopt;
}

HWND handle() { return window; }

HDC surface() { return drawingSurface; }

EventSlot& eventSlot() { return slot; }

void setMenuHandler(MenuHandler handler) { menuHandler = handler; }

MenuHandler installedMenuHandler() { return menuHandler; }

}  // namespace MainWindow
