// The window manager's frame around a TopLevel window: the outer rectangle
// the program asks for is the frame's, so the window inside is that less
// the frame. Window managers tell their frame before mapping when asked
// (_NET_REQUEST_FRAME_EXTENTS), after mapping (_NET_FRAME_EXTENTS), or
// only by the frame window they put around ours.

#include "platform/display/x11/x11_display_impl.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <time.h>

namespace display {
namespace {

// How long the window manager may take to answer before mapping; one that
// does not is still fitted after mapping.
constexpr int kFrameExtentsWaitMs = 100;
// How long fitting after mapping may take, from the frame's news to the
// window's new size.
constexpr int kFitWaitMs = 500;

// Exactly `count` 32-bit values of `type` in a window's property, into
// `values`; whether they were all there.
bool readLongs(::Display* x, ::Window window, Atom property, Atom type, unsigned long count, long* values) {
  Atom actualType = 0;
  int format = 0;
  unsigned long found = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const bool whole = XGetWindowProperty(x, window, property, 0, long(count), False, type, &actualType, &format,
                                        &found, &after, &data) == Success &&
                     data && format == 32 && found == count;
  if (whole) std::copy_n(reinterpret_cast<long*>(data), count, values);
  if (data) XFree(data);
  return whole;
}

}  // namespace

bool X11Display::windowManagerRunning() {
  // A window manager names a window of its own on the root, and that
  // window names itself; a property left by a dead one fails the second test.
  long named = 0;
  long again = 0;
  return readLongs(x_, root_, atoms_.netSupportingWmCheck, XA_WINDOW, 1, &named) &&
         readLongs(x_, ::Window(named), atoms_.netSupportingWmCheck, XA_WINDOW, 1, &again) && again == named;
}

bool X11Display::readFrameExtents(::Window window, FrameExtents& extents) {
  long values[4] = {};
  if (!readLongs(x_, window, atoms_.netFrameExtents, XA_CARDINAL, 4, values)) return false;
  extents = {int(values[0]), int(values[1]), int(values[2]), int(values[3])};
  return true;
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
  return answered && readFrameExtents(window, extents);
}

void X11Display::placeTopLevel(::Window window, WindowState& state, const Rect& outer) {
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

// The frame's outer rectangle less the window's, side by side.
bool X11Display::extentsFromParent(::Window window, FrameExtents& extents) {
  ::Window frame = window;
  for (;;) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x_, frame, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root) break;
    frame = parent;
  }
  if (frame == window) return false;
  ::Window root = 0;
  int frameX = 0;
  int frameY = 0;
  unsigned frameWidth = 0;
  unsigned frameHeight = 0;
  unsigned border = 0;
  unsigned depth = 0;
  Rect inside{};
  if (!XGetGeometry(x_, frame, &root, &frameX, &frameY, &frameWidth, &frameHeight, &border, &depth) ||
      !askArea(window, inside))
    return false;
  const int outerWidth = int(frameWidth + 2 * border);
  const int outerHeight = int(frameHeight + 2 * border);
  extents = {inside.x - frameX, frameX + outerWidth - inside.x - inside.width, inside.y - frameY,
             frameY + outerHeight - inside.y - inside.height};
  return true;
}

void X11Display::fitToOuter(::Window window, WindowState& state) {
  const FrameExtents& e = state.extents;
  XResizeWindow(x_, window, unsigned(std::max(1, state.outer.width - e.left - e.right)),
                unsigned(std::max(1, state.outer.height - e.top - e.bottom)));
}

// The window manager told nothing of its frame before the window was
// mapped. By now it has framed it, and may tell the frame as it goes: the
// window takes the size that makes the frame the outer rectangle before
// showWindow returns, so that nothing the program draws next is resized.
// Its exposures meanwhile belong to its showing: shown from the store, not
// reported.
void X11Display::fitFrameAfterMapping(NativeWindow window) {
  const std::int64_t deadline = monotonicMillis() + kFitWaitMs;
  const ::Window native = ::Window(window);
  const auto exposure = [&](const XEvent& event) {
    if (event.type != Expose || event.xexpose.window != native) return false;
    restoreExposed(event.xexpose);
    return true;
  };
  WindowState* state = find(window);
  if (!state) return;
  // The news may have come already, with a resize of its own on the way.
  state->fitPending = false;
  bool known = readFrameExtents(native, state->extents) || extentsFromParent(native, state->extents);
  if (!known) {
    await(kFitWaitMs, [&](const XEvent& event) {
      if (exposure(event)) return Verdict::Drop;
      const bool news = event.xany.window == native &&
                        (event.type == ReparentNotify ||
                         (event.type == PropertyNotify && event.xproperty.atom == atoms_.netFrameExtents));
      return news ? Verdict::Last : Verdict::Keep;
    });
    state = find(window);
    if (!state || lost_) return;
    known = readFrameExtents(native, state->extents) || extentsFromParent(native, state->extents);
  }
  if (!known) return;
  const FrameExtents& e = state->extents;
  const int width = std::max(1, state->outer.width - e.left - e.right);
  const int height = std::max(1, state->outer.height - e.top - e.bottom);
  if (width == state->storeWidth && height == state->storeHeight) return;
  fitToOuter(native, *state);
  const int left = int(std::max<std::int64_t>(0, deadline - monotonicMillis()));
  await(left, [&](const XEvent& event) {
    if (exposure(event)) return Verdict::Drop;
    const bool fitted = event.type == ConfigureNotify && event.xconfigure.window == native &&
                        event.xconfigure.width == width && event.xconfigure.height == height;
    return fitted ? Verdict::Last : Verdict::Keep;
  });
}

}  // namespace display
