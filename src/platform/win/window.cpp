/*
 * Keeps the window classes and the tree of windows, from creation through showing and renaming to
 * destruction. The desktop state owns both; a handle is a raw pointer into it, so the public calls
 * check it with isLive before they use the window. Only top-level windows have a native window on
 * the screen, while a child is a rectangle in its parent's client area, and many calls branch on
 * that. Creating, updating and destroying send messages to the window procedure, which may itself
 * change the tree, so the code copies lists and checks handles again around them.
 */
#include "platform/win/window.h"

#include <algorithm>
#include <cstring>

#include "platform/win/desktop_state.h"
#include "platform/win/gdi.h"
#include "platform/win/icon_object.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/cp1252.h"

namespace win {

// Looks the pointer up in the desktop's list without following it, so a handle to a window already
// destroyed is simply not found.
bool isLive(HWND window) {
  if (!window) return false;
  const auto& order = desktop().order;
  return std::find(order.begin(), order.end(), window) != order.end();
}

HWND topLevelOf(HWND window) {
  while (window && window->parent) window = window->parent;
  return window;
}

// A window counts as its own descendant; a null window gives false.
bool isSelfOrDescendant(HWND ancestor, HWND window) {
  for (; window; window = window->parent)
    if (window == ancestor) return true;
  return false;
}

namespace {

const WindowClass* findClass(const char* name) {
  for (const auto& c : desktop().classes)
    if (c->name == name) return c.get();
  return nullptr;
}

// Children get the message before their parent. A handler may destroy siblings, so the loop runs
// over a copy of the list and skips those no longer live.
void sendToTree(HWND window, UINT message) {
  for (HWND child : std::vector<HWND>(window->children))
    if (isLive(child)) sendToTree(child, message);
  SendMessage(window, message, 0, 0);
}

// Removes the window and everything below it from the desktop state without sending messages. Each
// child erases itself from window->children, hence the copy. Focus, capture, the active window and
// queued messages must let go of the pointer too, or they would refer to a freed window.
void forget(HWND window) {
  auto& state = desktop();
  for (HWND child : std::vector<HWND>(window->children)) forget(child);
  if (state.focus == window) state.focus = nullptr;
  if (state.capture == window) {
    state.capture = nullptr;
    screen().ungrabPointer();
  }
  if (state.active == window) state.active = nullptr;
  std::erase_if(state.queue, [window](const MSG& m) { return m.hwnd == window; });
  if (window->parent) std::erase(window->parent->children, window);
  std::erase(state.order, window);
  // This frees the Window, so it has to come last: the steps above still read its parent.
  std::erase_if(state.windows, [window](const std::unique_ptr<Window>& w) { return w.get() == window; });
}

}  // namespace

}  // namespace win

using namespace win;

// Refuses a second class with the same name and instance.
bool RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->className || !windowClass->windowProc) return false;
  for (const auto& c : desktop().classes)
    if (c->name == windowClass->className && c->instance == windowClass->instance) return false;
  auto c = std::make_unique<WindowClass>();
  static_cast<WNDCLASS&>(*c) = *windowClass;
  c->name = windowClass->className;
  // The class keeps its own copy of the name, so the caller's string may go away after the call.
  // The object lives on the heap, so this pointer stays good when the list of classes grows.
  c->className = c->name.c_str();
  desktop().classes.push_back(std::move(c));
  return true;
}

bool UnregisterClass(const char* className, HINSTANCE instance) {
  auto& classes = desktop().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if ((*it)->name != className || (*it)->instance != instance) continue;
    // Windows hold a raw pointer to their class, so a class still in use must stay.
    for (HWND w : desktop().order)
      if (w->windowClass == it->get()) return false;
    classes.erase(it);
    return true;
  }
  return false;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE, void*) {
  const WindowClass* windowClass = className ? findClass(className) : nullptr;
  if (!windowClass) return nullptr;
  if ((style & WS_CHILD) && !isLive(parent)) return nullptr;

  auto owned = std::make_unique<Window>();
  HWND window = owned.get();
  window->windowClass = windowClass;
  window->windowProc = windowClass->windowProc;
  // Visibility is tracked in window->visible, which ShowWindow sets once WM_CREATE has been
  // handled.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->text = text ? text : "";
  window->surface.window = window;
  window->horizontal = {0, 100, 0};
  window->vertical = {0, 100, 0};

  if (style & WS_CHILD) {
    window->parent = parent;
    // For a child the menu argument carries its control id, not a menu.
    window->id = int(reinterpret_cast<std::uintptr_t>(menuOrId));
    window->childRect = {x, y, x + width, y + height};
  } else {
    window->menu = menuOrId;
    display::WindowRequest request;
    request.kind = (style & WS_POPUP) ? display::WindowKind::Popup : display::WindowKind::TopLevel;
    request.outer = {x, y, width, height};
    request.savesUnder = (windowClass->style & CS_SAVEBITS) != 0;
    const std::string title = platform::cp1252ToUtf8(window->text);
    request.title = title;
    window->native = screen().createWindow(request);
    // Nothing has been entered in the desktop state yet, so the unique_ptr alone cleans up here.
    if (!window->native) return nullptr;
    window->nativeArea = screen().windowArea(window->native);
    window->frame = screen().frameExtents(window->native);
    if (windowClass->icon && request.kind == display::WindowKind::TopLevel)
      screen().setIcon(window->native, windowClass->icon->width, windowClass->icon->height,
                       windowClass->icon->pixels);
  }

  auto& state = desktop();
  // The window is entered before WM_CREATE is sent, so that calls made by its handler find it
  // live.
  state.windows.push_back(std::move(owned));
  state.order.push_back(window);
  if (parent && (style & WS_CHILD)) parent->children.push_back(window);

  // A procedure refuses the creation by answering -1; the window then goes through the full
  // destruction, WM_DESTROY included.
  if (SendMessage(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

HWND CreateWindow(const char* className, const char* text, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, text, style, x, y, width, height, parent, menuOrId, instance, param);
}

bool DestroyWindow(HWND window) {
  if (!isLive(window) || window->destroying) return false;
  // Stops a WM_DESTROY handler that calls DestroyWindow on the same window from starting over.
  window->destroying = true;
  sendToTree(window, WM_DESTROY);
  // A handler may have destroyed an ancestor and this window with it; the pointer must not be
  // followed then.
  if (!isLive(window)) return true;
  if (window->native) {
    screen().destroyWindow(window->native);
  } else if (window->parent && window->visible) {
    // A child has no native window to remove, so the parent repaints the place it covered.
    InvalidateRect(window->parent, &window->childRect, true);
  }
  forget(window);
  return true;
}

bool IsWindow(HWND window) { return isLive(window); }

bool ShowWindow(HWND window, int command) {
  if (!isLive(window)) return false;
  const bool was = window->visible;
  if (command == SW_HIDE) {
    if (!was) return false;
    window->visible = false;
    if (window->native) {
      screen().hideWindow(window->native);
    } else if (window->parent) {
      InvalidateRect(window->parent, &window->childRect, true);
    }
    return true;
  }
  if (was) return true;
  window->visible = true;
  if (window->native) {
    screen().showWindow(window->native);
    // The area is read again after showing, since GetWindowRect works from this stored copy.
    window->nativeArea = screen().windowArea(window->native);
    paintNonClient(window);
  }
  // A window just shown is wholly invalid; so are its children.
  std::vector<HWND> tree{window};
  // The list grows while it is walked, so the loop goes by index. A hidden child is skipped
  // together with everything below it.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    HWND w = tree[i];
    if (w != window && !w->visible) continue;
    RECT all;
    GetClientRect(w, &all);
    invalidateClient(w, all, true);
    for (HWND child : w->children) tree.push_back(child);
  }
  if (!window->parent && !desktop().active) desktop().active = window;
  return true;
}

bool UpdateWindow(HWND window) {
  if (!isLive(window) || !window->invalid) return true;
  SendMessage(window, WM_PAINT, 0, 0);
  return true;
}

void SetWindowText(HWND window, const char* text) {
  if (!isLive(window)) return;
  window->text = text ? text : "";
  // The title goes to the screen as UTF-8; a child draws its own text and is repainted instead.
  if (window->native) screen().setTitle(window->native, platform::cp1252ToUtf8(window->text));
  else InvalidateRect(window, nullptr, true);
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (!isLive(window) || !buffer || size <= 0) return 0;
  // One byte is kept for the closing zero: "Hello" into a buffer of 4 gives "Hel" and returns 3.
  const int n = std::min<int>(int(window->text.size()), size - 1);
  std::memcpy(buffer, window->text.data(), std::size_t(n));
  buffer[n] = 0;
  return n;
}

HWND GetParent(HWND window) { return isLive(window) ? window->parent : nullptr; }

void GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return;
  *rect = {};
  if (!isLive(window)) return;
  if (window->native) {
    // The stored area excludes the frame, so the extents are added outward: an area at x 100, 300
    // wide, with 4 pixels of frame on both sides, spans 96 to 404.
    const auto& a = window->nativeArea;
    const auto& f = window->frame;
    *rect = {a.x - f.left, a.y - f.top, a.x + a.width + f.right, a.y + a.height + f.bottom};
    return;
  }
  // The child's corner is relative to its parent's client area, so the parent does the conversion;
  // the size carries over unchanged.
  POINT origin{window->childRect.left, window->childRect.top};
  ClientToScreen(window->parent, &origin);
  *rect = {origin.x, origin.y, origin.x + window->childRect.right - window->childRect.left,
           origin.y + window->childRect.bottom - window->childRect.top};
}

void GetClientRect(HWND window, RECT* rect) {
  if (!rect) return;
  *rect = {};
  if (!isLive(window)) return;
  const RECT c = clientInNative(window);
  *rect = {0, 0, std::max(0, c.right - c.left), std::max(0, c.bottom - c.top)};
}

void ClientToScreen(HWND window, POINT* point) {
  if (!point || !isLive(window)) return;
  const POINT origin = clientOriginOnScreen(window);
  point->x += origin.x;
  point->y += origin.y;
}

void ScreenToClient(HWND window, POINT* point) {
  if (!point || !isLive(window)) return;
  const POINT origin = clientOriginOnScreen(window);
  point->x -= origin.x;
  point->y -= origin.y;
}

bool IsIconic(HWND window) { return isLive(window) && window->iconic; }

bool IsZoomed(HWND window) { return isLive(window) && window->zoomed; }

bool EnableWindow(HWND window, bool enable) {
  if (!isLive(window)) return false;
  const bool wasDisabled = !window->enabled;
  window->enabled = enable;
  // Equal values mean a change: a disabled window being enabled, or an enabled one being disabled.
  // The result tells whether it was disabled before, not whether the call succeeded.
  if (wasDisabled == enable) InvalidateRect(window, nullptr, true);
  return wasDisabled;
}

bool IsWindowEnabled(HWND window) { return isLive(window) && window->enabled; }

LPARAM GetWindowData(HWND window) { return isLive(window) ? window->data : 0; }

void SetWindowData(HWND window, LPARAM value) {
  if (isLive(window)) window->data = value;
}

DWORD GetWindowStyle(HWND window) { return isLive(window) ? window->style : 0; }

int GetDlgCtrlID(HWND window) { return isLive(window) ? window->id : 0; }

HWND GetDlgItem(HWND dialog, int id) {
  if (!isLive(dialog)) return nullptr;
  // Looks at direct children only; with duplicate ids the first in the list wins.
  for (HWND child : dialog->children)
    if (child->id == id) return child;
  return nullptr;
}

// The right and bottom edges lie outside: a rectangle from 0 to 10 holds 9 but not 10.
bool PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}
