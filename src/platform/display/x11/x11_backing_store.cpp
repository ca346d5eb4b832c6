// Every window draws into a pixmap of its own, which is then copied onto
// the window. What the server takes from the window (covered and
// uncovered, resized) comes back from there, so what was drawn stays until
// it is drawn over.

#include "platform/display/x11/x11_display_impl.h"

#include <algorithm>

namespace display {
namespace {

bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

bool X11Display::makeStore(NativeWindow window, WindowState& state) {
  const int width = std::max(1, state.area.width);
  const int height = std::max(1, state.area.height);
  state.store = XCreatePixmap(x_, ::Window(window), unsigned(width), unsigned(height), unsigned(depth_));
  if (!state.store) return false;
  state.storeWidth = width;
  state.storeHeight = height;
  setForeground({255, 255, 255});
  XFillRectangle(x_, state.store, gc_, 0, 0, unsigned(width), unsigned(height));
  state.draw = XftDrawCreate(x_, state.store, visual_, colormap_);
  return state.draw != nullptr;
}

// The part that stays is the top-left one, as the window's own bit gravity
// keeps it on the screen; what is added is white, as a new window is.
void X11Display::resizeStore(WindowState& state, int width, int height) {
  if (!state.store || width <= 0 || height <= 0) return;
  if (width == state.storeWidth && height == state.storeHeight) return;
  const Pixmap resized = XCreatePixmap(x_, state.store, unsigned(width), unsigned(height), unsigned(depth_));
  if (!resized) return;
  setForeground({255, 255, 255});
  XFillRectangle(x_, resized, gc_, 0, 0, unsigned(width), unsigned(height));
  XCopyArea(x_, state.store, resized, gc_, 0, 0, unsigned(std::min(width, state.storeWidth)),
            unsigned(std::min(height, state.storeHeight)), 0, 0);
  XFreePixmap(x_, state.store);
  state.store = resized;
  state.storeWidth = width;
  state.storeHeight = height;
  XftDrawChange(state.draw, resized);
  state.drawClip = {0, 0, -1, -1};
}

void X11Display::freeStore(WindowState& state) {
  if (state.draw) XftDrawDestroy(state.draw);
  if (state.store) XFreePixmap(x_, state.store);
  state.draw = nullptr;
  state.store = 0;
}

void X11Display::showStored(NativeWindow window, const WindowState& state, Rect rect) {
  rect = intersect(rect, {0, 0, state.storeWidth, state.storeHeight});
  if (rect.width <= 0 || rect.height <= 0) return;
  XCopyArea(x_, state.store, ::Window(window), gc_, rect.x, rect.y, unsigned(rect.width), unsigned(rect.height),
            rect.x, rect.y);
}

// Called right before the request that unmaps or destroys the pop-up.
void X11Display::noteUncovering(const WindowState& popup) {
  if (!popup.savesUnder || !popup.shown) return;
  uncovered_.push_back({NextRequest(x_), popup.area});
}

bool X11Display::restoreExposed(const XExposeEvent& expose) {
  const NativeWindow window = NativeWindow(expose.window);
  const WindowState* state = find(window);
  if (!state) return false;
  const Rect rect{expose.x, expose.y, expose.width, expose.height};
  showStored(window, *state, rect);
  const Rect onScreen{state->area.x + rect.x, state->area.y + rect.y, rect.width, rect.height};
  return std::any_of(uncovered_.begin(), uncovered_.end(), [&](const Uncovered& u) {
    return u.serial == expose.serial && inside(onScreen, u.rect);
  });
}

}  // namespace display
