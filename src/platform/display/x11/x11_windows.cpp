#include "platform/display/x11/x11_display_impl.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace display {
namespace {

// How long the window manager may take to show a window.
constexpr int kShowWaitMs = 1000;

constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                            PropertyChangeMask | VisibilityChangeMask;

// WM_NAME is Latin-1; what it cannot hold becomes "?".
std::string utf8ToLatin1(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 0;
    char32_t c = length <= 1 ? lead : lead & (0x3F >> (length - 1));
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) length = 1;
    out += valid && c <= 0xFF ? char(c) : '?';
    i += length;
  }
  return out;
}

}  // namespace

NativeWindow X11Display::createWindow(const WindowRequest& request) {
  if (lost_) return 0;
  const bool popup = request.kind == WindowKind::Popup;
  const Rect outer = scale_.up(request.outer);
  XSetWindowAttributes attributes = {};
  // No background: what the server would clear comes back from the store
  // instead, and a resize keeps the top-left part where it is.
  attributes.background_pixmap = None;
  attributes.bit_gravity = NorthWestGravity;
  attributes.border_pixel = 0;
  attributes.colormap = colormap_;
  attributes.override_redirect = popup;
  attributes.cursor = arrow_;
  // Only the frame extents' answer until the window is placed, so our own
  // moves never come back as Configure events.
  attributes.event_mask = PropertyChangeMask;
  const ::Window window = XCreateWindow(
      x_, root_, outer.x, outer.y, unsigned(std::max(1, outer.width)), unsigned(std::max(1, outer.height)), 0,
      depth_, InputOutput, visual_,
      CWBackPixmap | CWBitGravity | CWBorderPixel | CWColormap | CWOverrideRedirect | CWCursor | CWEventMask,
      &attributes);
  if (!window) return 0;

  WindowState state;
  state.kind = request.kind;
  state.savesUnder = popup && request.savesUnder;
  state.parent = root_;
  state.area = {outer.x, outer.y, std::max(1, outer.width), std::max(1, outer.height)};
  // The window manager reads what it is before it tells its frame.
  describeWindow(window, state);
  if (!popup) placeTopLevel(window, state, outer);
  XSelectInput(x_, window, kEventMask);
  const NativeWindow id = NativeWindow(window);
  if (!makeStore(id, state)) {
    freeStore(state);
    XDestroyWindow(x_, window);
    return 0;
  }
  windows_[id] = state;
  setTitle(id, request.title);
  return id;
}

void X11Display::destroyWindow(NativeWindow window) {
  WindowState* state = find(window);
  if (!state) return;
  freeStore(*state);
  noteUncovering(*state);
  XDestroyWindow(x_, ::Window(window));
  windows_.erase(window);
  std::erase_if(queue_, [&](const Event& event) { return event.window == window; });
}

void X11Display::showWindow(NativeWindow window) {
  WindowState* state = find(window);
  if (!state || state->shown || lost_) return;
  const bool frameUnknown = state->fitPending;
  if (state->kind == WindowKind::Popup)
    XMapRaised(x_, ::Window(window));
  else
    XMapWindow(x_, ::Window(window));
  // Viewable once its visibility is first told; the exposure that follows
  // shows the store, and the caller knows the window is new, so it is not
  // reported.
  bool visible = false;
  await(kShowWaitMs, [&](const XEvent& event) {
    if (event.xany.window != ::Window(window)) return Verdict::Keep;
    if (event.type == VisibilityNotify) {
      visible = true;
      return event.xvisibility.state == VisibilityFullyObscured ? Verdict::Done : Verdict::Keep;
    }
    if (event.type == Expose) {
      restoreExposed(event.xexpose);
      return visible && event.xexpose.count == 0 ? Verdict::Done : Verdict::Drop;
    }
    return Verdict::Keep;
  });
  if (frameUnknown) fitFrameAfterMapping(window);
  state = find(window);
  if (!state || lost_) return;
  state->shown = true;
  // Where it landed is what windowArea tells the caller from now on.
  Rect area{};
  if (askArea(::Window(window), area)) {
    resizeStore(*state, area.width, area.height);
    state->area = area;
  }
}

bool X11Display::askArea(::Window window, Rect& area) {
  ::Window root = 0;
  ::Window child = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (!XGetGeometry(x_, window, &root, &x, &y, &width, &height, &border, &depth) ||
      !XTranslateCoordinates(x_, window, root_, 0, 0, &x, &y, &child))
    return false;
  area = {x, y, int(width), int(height)};
  return true;
}

void X11Display::hideWindow(NativeWindow window) {
  WindowState* state = find(window);
  if (!state || !state->shown || lost_) return;
  noteUncovering(*state);
  state->shown = false;
  if (state->iconic) state->area = state->restored;
  state->iconic = false;
  if (state->kind == WindowKind::Popup)
    XUnmapWindow(x_, ::Window(window));
  else
    XWithdrawWindow(x_, ::Window(window), screen_);
}

void X11Display::setTitle(NativeWindow window, std::string_view utf8) {
  WindowState* state = find(window);
  if (!state || lost_) return;
  state->title = std::string(utf8);
  // A pop-up without a title of its own goes by the main window's.
  if (utf8.empty() && state->kind == WindowKind::Popup)
    if (const WindowState* main = find(NativeWindow(mainWindow()))) utf8 = main->title;
  XChangeProperty(x_, ::Window(window), atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
  const std::string latin1 = utf8ToLatin1(utf8);
  XChangeProperty(x_, ::Window(window), XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
}

Rect X11Display::windowArea(NativeWindow window) {
  const WindowState* state = find(window);
  return state ? logicalArea(*state) : Rect{};
}

// In our units, the frame is what lies between the window's area and the
// smallest rectangle that holds the frame.
FrameExtents X11Display::frameExtents(NativeWindow window) {
  const WindowState* state = find(window);
  if (!state) return {};
  const Rect& a = state->area;
  const FrameExtents& e = state->extents;
  const Rect inside = logicalArea(*state);
  const Rect outer =
      scale_.covering({a.x - e.left, a.y - e.top, a.width + e.left + e.right, a.height + e.top + e.bottom});
  return {inside.x - outer.x, outer.x + outer.width - inside.x - inside.width, inside.y - outer.y,
          outer.y + outer.height - inside.y - inside.height};
}

void X11Display::grabPointer(NativeWindow window) {
  if (!find(window) || lost_) return;
  XGrabPointer(x_, ::Window(window), True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
               GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  // The grab decides where the next click goes: it must not wait in our buffer.
  XFlush(x_);
}

void X11Display::ungrabPointer() {
  if (lost_) return;
  XUngrabPointer(x_, CurrentTime);
  XFlush(x_);
}

}  // namespace display
