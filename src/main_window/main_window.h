#pragma once
// The program's one top-level window: its caption, drawing surface,
// keyboard buffer and event slot.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/win/window.h"

// What the last delivered window message did.
struct EventSlot {
  std::int16_t code = 0;    // 0 nothing, 4 close request, 20 menu choice; other values not acted on
  std::int16_t menuId = 0;  // the chosen item's command identifier, when code is 20
};

enum : std::int16_t {
  kEventNone = 0,
  kEventKey = 1,
  kEventMouseMove = 2,
  kEventMouseButton = 3,
  kEventClose = 4,
  kEventMinimized = 5,
  kEventMaximized = 6,
  kEventScrollFirst = 7,
  kEventMove = 17,
  kEventSized = 18,
  kEventMenu = 20,
  kEventPaint = 21,
  kEventCommand = 30,
};

// One entry of the keyboard buffer.
struct KeyEntry {
  std::int16_t value = 0;  // a typed character's code, or minus a special key's virtual-key code
  std::uint16_t word = 0;  // scan code x 256 + character or virtual-key code
};

using MenuHandler = void (*)();

namespace MainWindow {

// The main window's class, named for this running copy; the icon resource
// must be set first.
void registerClass(HINSTANCE instance);
const WNDCLASS& mainClass();
// Creates and shows the window and takes its drawing surface; the console
// is set up on it by the caller.
void open();
void setCaption(std::string_view text);
void close();
// The one read of the keyboard buffer; watches the break key first.
std::optional<KeyEntry> takeKey();
// Whether the next take finds an entry or a keyboard message to let through.
bool keyInputWaiting();
// How long until a take lets every waiting message through (100,000 ms
// after the last handled one); nothing once that time has come.
std::optional<DWORD> millisUntilDeliverAll();

HWND handle();
HDC surface();
EventSlot& eventSlot();
// Whether a close request has come since the last clear: the polls of a
// command clear the event slot, and a close that they let through must not
// be lost with it.
void noteCloseRequest();
void clearCloseRequest();
bool closeRequested();
void setMenuHandler(MenuHandler handler);
MenuHandler installedMenuHandler();

}  // namespace MainWindow
