// Where the window manager puts our windows, as its notes of each move,
// map, unmap, reparent and frame tell it: the area the desktop sees, the
// iconic state in which the area reads as empty until the window comes
// back, and the size fitted to a frame told late (x11_frame.cpp).

#include "platform/display/x11/x11_display_impl.h"

namespace display {

void X11Display::noteConfigure(NativeWindow window, WindowState& state, const XConfigureEvent& c) {
  resizeStore(state, c.width, c.height);
  // Until shown, the window manager is still placing it; showWindow notes the outcome.
  if (!state.shown) return;
  if (state.iconic) {
    state.restored.width = c.width;
    state.restored.height = c.height;
    return;
  }
  // The window manager's own notes give screen coordinates; the server's
  // are relative to the parent, the frame once reparented.
  if (c.send_event || state.parent == root_)
    noteArea(window, state, {c.x, c.y, c.width, c.height});
  else
    locate(window, state, c.width, c.height);
}

// Iconified, or sent to another desktop: shown, but nowhere to be seen.
void X11Display::noteUnmapped(NativeWindow window, WindowState& state) {
  if (!state.shown || state.iconic) return;
  state.iconic = true;
  state.restored = state.area;
  noteArea(window, state, {state.area.x, state.area.y, 0, 0});
}

void X11Display::noteMapped(NativeWindow window, WindowState& state) {
  if (!state.iconic) return;
  state.iconic = false;
  noteArea(window, state, state.restored);
}

void X11Display::noteReparent(NativeWindow window, WindowState& state, const XReparentEvent& reparent) {
  state.parent = reparent.parent;
  if (state.shown) locate(window, state, state.area.width, state.area.height);
}

// The frame as the window manager tells it (_NET_FRAME_EXTENTS). One that
// did not tell it before mapping left the window's size to be fitted now.
void X11Display::noteProperty(NativeWindow window, WindowState& state, const XPropertyEvent& property) {
  if (property.atom != atoms_.netFrameExtents) return;
  if (!readFrameExtents(::Window(window), state.extents)) return;
  if (!state.fitPending) return;
  state.fitPending = false;
  fitToOuter(::Window(window), state);
}

void X11Display::noteArea(NativeWindow window, WindowState& state, Rect area) {
  const Rect& old = state.area;
  if (area.x == old.x && area.y == old.y && area.width == old.width && area.height == old.height) return;
  state.area = area;
  queue_.push_back(eventOf(EventKind::Configure, window));
  queue_.back().rect = logicalArea(state);
}

void X11Display::locate(NativeWindow window, WindowState& state, int width, int height) {
  int x = 0;
  int y = 0;
  ::Window child = 0;
  if (XTranslateCoordinates(x_, ::Window(window), root_, 0, 0, &x, &y, &child))
    noteArea(window, state, {x, y, width, height});
}

}  // namespace display
