#include "platform/display/x11/x11_display_impl.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace display {
namespace {

// How long the window manager may take to answer or to show a window.
constexpr int kFrameExtentsWaitMs = 500;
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

bool X11Display::windowManagerRunning() {
  // A window manager names a window of its own on the root, and that
  // window names itself; a property left by a dead one fails the second test.
  const auto checkWindow = [&](::Window on, ::Window& named) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(x_, on, atoms_.netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       data && format == 32 && count == 1;
    if (found) named = ::Window(reinterpret_cast<unsigned long*>(data)[0]);
    if (data) XFree(data);
    return found;
  };
  ::Window named = 0;
  ::Window again = 0;
  return checkWindow(root_, named) && checkWindow(named, again) && again == named;
}

FrameExtents X11Display::readFrameExtents(::Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  FrameExtents extents;
  if (XGetWindowProperty(x_, window, atoms_.netFrameExtents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32 && count == 4) {
    const auto* values = reinterpret_cast<unsigned long*>(data);
    extents = {int(values[0]), int(values[1]), int(values[2]), int(values[3])};
  }
  if (data) XFree(data);
  return extents;
}

bool X11Display::askFrameExtents(::Window window, FrameExtents& extents) {
  XEvent request = {};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = atoms_.netRequestFrameExtents;
  request.xclient.format = 32;
  XSendEvent(x_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  const bool answered = await(kFrameExtentsWaitMs, [&](const XEvent& event) {
    const bool answer = event.type == PropertyNotify && event.xproperty.window == window &&
                        event.xproperty.atom == atoms_.netFrameExtents;
    return answer ? Verdict::Done : Verdict::Keep;
  });
  extents = answered ? readFrameExtents(window) : FrameExtents{};
  return answered;
}

void X11Display::noteFrameExtents(NativeWindow window, WindowState& state) {
  state.extents = readFrameExtents(::Window(window));
  if (!state.fitPending) return;
  state.fitPending = false;
  const FrameExtents& e = state.extents;
  XResizeWindow(x_, ::Window(window), unsigned(std::max(1, state.outer.width - e.left - e.right)),
                unsigned(std::max(1, state.outer.height - e.top - e.bottom)));
}

NativeWindow X11Display::createWindow(const WindowRequest& request) {
  if (lost_) return 0;
  const bool popup = request.kind == WindowKind::Popup;
  const Rect& outer = request.outer;
  XSetWindowAttributes attributes = {};
  attributes.background_pixel = format_.fromRgb(255, 255, 255);
  attributes.border_pixel = 0;
  attributes.colormap = colormap_;
  attributes.override_redirect = popup;
  // Only the frame extents' answer until the window is placed, so our own
  // moves never come back as Configure events.
  attributes.event_mask = PropertyChangeMask;
  const ::Window window = XCreateWindow(
      x_, root_, outer.x, outer.y, unsigned(std::max(1, outer.width)), unsigned(std::max(1, outer.height)), 0,
      depth_, InputOutput, visual_, CWBackPixel | CWBorderPixel | CWColormap | CWOverrideRedirect | CWEventMask,
      &attributes);
  if (!window) return 0;

  WindowState state;
  state.kind = request.kind;
  state.parent = root_;
  state.area = {outer.x, outer.y, std::max(1, outer.width), std::max(1, outer.height)};
  if (!popup) {
    XClassHint classHint = {const_cast<char*>("tonebell"), const_cast<char*>("Tonebell")};
    XSetClassHint(x_, window, &classHint);
    Atom protocols[] = {atoms_.wmDeleteWindow};
    XSetWMProtocols(x_, window, protocols, 1);
    XWMHints wmHints = {};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(x_, window, &wmHints);

    FrameExtents extents;
    if (windowManagerRunning()) state.fitPending = !askFrameExtents(window, extents);
    state.outer = outer;
    const int width = std::max(1, outer.width - extents.left - extents.right);
    const int height = std::max(1, outer.height - extents.top - extents.bottom);
    XResizeWindow(x_, window, unsigned(width), unsigned(height));
    // North-west gravity: the position asked for is the frame's corner.
    XSizeHints sizeHints = {};
    sizeHints.flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    sizeHints.x = outer.x;
    sizeHints.y = outer.y;
    sizeHints.width = width;
    sizeHints.height = height;
    sizeHints.win_gravity = NorthWestGravity;
    XSetWMNormalHints(x_, window, &sizeHints);
    state.extents = extents;
    state.area = {outer.x + extents.left, outer.y + extents.top, width, height};
  }
  XSelectInput(x_, window, kEventMask);
  state.draw = XftDrawCreate(x_, window, visual_, colormap_);
  const NativeWindow id = NativeWindow(window);
  windows_[id] = state;
  setTitle(id, request.title);
  return id;
}

void X11Display::destroyWindow(NativeWindow window) {
  WindowState* state = find(window);
  if (!state) return;
  if (state->draw) XftDrawDestroy(state->draw);
  XDestroyWindow(x_, ::Window(window));
  windows_.erase(window);
  std::erase_if(queue_, [&](const Event& event) { return event.window == window; });
}

void X11Display::showWindow(NativeWindow window) {
  WindowState* state = find(window);
  if (!state || state->shown || lost_) return;
  if (state->kind == WindowKind::Popup)
    XMapRaised(x_, ::Window(window));
  else
    XMapWindow(x_, ::Window(window));
  // Viewable once its visibility is first told; the exposure that follows
  // is the caller's to assume, so it is dropped.
  bool visible = false;
  await(kShowWaitMs, [&](const XEvent& event) {
    if (event.xany.window != ::Window(window)) return Verdict::Keep;
    if (event.type == VisibilityNotify) {
      visible = true;
      return event.xvisibility.state == VisibilityFullyObscured ? Verdict::Done : Verdict::Keep;
    }
    if (event.type == Expose) return visible && event.xexpose.count == 0 ? Verdict::Done : Verdict::Drop;
    return Verdict::Keep;
  });
  state = find(window);
  if (!state || lost_) return;
  state->shown = true;
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(x_, ::Window(window), &root, &x, &y, &width, &height, &border, &depth))
    locate(window, *state, int(width), int(height));
}

void X11Display::hideWindow(NativeWindow window) {
  WindowState* state = find(window);
  if (!state || !state->shown || lost_) return;
  state->shown = false;
  if (state->iconic) state->area = state->restored;
  state->iconic = false;
  if (state->kind == WindowKind::Popup)
    XUnmapWindow(x_, ::Window(window));
  else
    XWithdrawWindow(x_, ::Window(window), screen_);
}

void X11Display::setTitle(NativeWindow window, std::string_view utf8) {
  if (!find(window) || lost_) return;
  XChangeProperty(x_, ::Window(window), atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
  const std::string latin1 = utf8ToLatin1(utf8);
  XChangeProperty(x_, ::Window(window), XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
}

void X11Display::setIcon(NativeWindow window, int width, int height, const Pixel* pixels) {
  if (!find(window) || lost_ || width <= 0 || height <= 0 || !pixels) return;
  // Format 32 properties travel as longs in Xlib, whatever their size.
  std::vector<unsigned long> data;
  data.reserve(2 + std::size_t(width) * std::size_t(height));
  data.push_back(unsigned(width));
  data.push_back(unsigned(height));
  data.insert(data.end(), pixels, pixels + std::size_t(width) * std::size_t(height));
  XChangeProperty(x_, ::Window(window), atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
}

Rect X11Display::windowArea(NativeWindow window) {
  const WindowState* state = find(window);
  return state ? state->area : Rect{};
}

FrameExtents X11Display::frameExtents(NativeWindow window) {
  const WindowState* state = find(window);
  return state ? state->extents : FrameExtents{};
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
