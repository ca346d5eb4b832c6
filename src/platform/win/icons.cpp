// Icons: the standard ones of the platform and the program's own.

#include "platform/win/gdi.h"
#include "platform/win/icon_object.h"
#include "platform/win/standard_icons.h"
#include "platform/win/window_object.h"

namespace {

Icon programIcon;
Icon standard[6];

}  // namespace

void SetProgramIcon(int width, int height, const std::uint32_t* argbPixels) {
  programIcon = {width, height, argbPixels};
}

HICON LoadIcon(HINSTANCE instance, int id) {
  if (instance != 0) return id == 1 && programIcon.pixels ? &programIcon : nullptr;
  if (id < IDI_APPLICATION || id > IDI_ASTERISK) return nullptr;
  Icon& icon = standard[id];
  if (!icon.pixels) icon = {32, 32, standardIconPixels(id)};
  return icon.pixels ? &icon : nullptr;
}

bool DrawIcon(HDC dc, int x, int y, HICON icon) {
  if (!dc || !icon || !icon->pixels || !win::isLive(dc->window)) return false;
  const RECT client = win::clientInNative(dc->window);
  win::screen().putPixels(win::topLevelOf(dc->window)->native, client.left + x, client.top + y, icon->width,
                          icon->height, icon->pixels);
  return true;
}
