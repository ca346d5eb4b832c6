// Icons: the standard ones of the platform and the program's own, drawn
// with their transparent pixels left alone.

#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/desktop_state.h"
#include "platform/win/icon_object.h"
#include "platform/win/standard_icons.h"
#include "platform/win/window_object.h"

namespace {

// Where a surface may draw, in its top-level window's native coordinates.
RECT drawableArea(HDC dc) {
  // Works on a surface whose window is live; DrawIcon tests that before calling.
  HWND w = dc->window;
  const RECT client = win::clientInNative(w);
  RECT area = client;
  for (HWND p = w->parent; p; p = p->parent) area = win::intersectRect(area, win::clientInNative(p));
  if (dc->painting)
    area = win::intersectRect(area, {client.left + dc->paintClip.left, client.top + dc->paintClip.top,
                                     client.left + dc->paintClip.right, client.top + dc->paintClip.bottom});
  return area;
}

}  // namespace

// Only the pointer to the pixels is stored, so the array must outlive the icon's use. Handles from
// LoadIcon point at this same object, so a later call changes what they draw.
void SetProgramIcon(int width, int height, const std::uint32_t* argbPixels) {
  Icon& programIcon = win::desktop().programIcon;
  if (width <= 0 || height <= 0 || !argbPixels) {
    programIcon = {};
    return;
  }
  programIcon = {width, height, argbPixels};
}

HICON LoadIcon(HINSTANCE instance, int id) {
  auto& state = win::desktop();
  if (instance != 0) return id == 1 && state.programIcon.pixels ? &state.programIcon : nullptr;
  if (id < IDI_APPLICATION || id > IDI_ASTERISK) return nullptr;
  Icon& icon = state.standardIcons[id];
  // A standard icon is filled in on its first request and reused afterwards, so repeated calls
  // return the same handle.
  if (!icon.pixels) icon = {kIconSide, kIconSide, standardIconPixels(id)};
  return icon.pixels ? &icon : nullptr;
}

bool DrawIcon(HDC dc, int x, int y, HICON icon) {
  if (!dc || !icon || !icon->pixels || !win::isLive(dc->window)) return false;
  HWND top = win::topLevelOf(dc->window);
  if (!top->native) return false;
  const RECT client = win::clientInNative(dc->window);
  const RECT at{client.left + x, client.top + y, client.left + x + icon->width, client.top + y + icon->height};
  const RECT shown = win::intersectRect(at, drawableArea(dc));
  // An icon that is wholly clipped away still counts as drawn.
  if (win::isEmptyRect(shown)) return true;
  const int width = shown.right - shown.left;
  const int height = shown.bottom - shown.top;
  // putPixels takes no clip, so only the visible part is copied out and passed on. If the left 4
  // columns are cut off, shown.left - at.left is 4 and column 0 of the part reads column 4 of the
  // icon; rows shift the same way.
  std::vector<std::uint32_t> part(std::size_t(width) * std::size_t(height));
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      part[std::size_t(row) * std::size_t(width) + std::size_t(column)] =
          icon->pixels[std::size_t(shown.top - at.top + row) * std::size_t(icon->width) +
                       std::size_t(shown.left - at.left + column)];
  win::screen().putPixels(top->native, shown.left, shown.top, width, height, part.data());
  return true;
}
