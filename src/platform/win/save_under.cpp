// Pop-ups of a class with CS_SAVEBITS keep the pixels they cover and put
// them back when they go, so the text beneath survives. The screen still
// reports the area as exposed afterwards; those reports are swallowed.

#include <algorithm>

#include "platform/clock.h"
#include "platform/win/desktop_state.h"

namespace win {
namespace {

struct Restored {
  HWND window = nullptr;
  display::Rect rect;  // native coordinates
  std::uint32_t until = 0;
};

std::vector<Restored> restored;

constexpr std::uint32_t kSwallowMillis = 1000;

}  // namespace

void saveUnder(HWND popup) {
  popup->savedUnder.clear();
  for (HWND w : desktop().order) {
    if (w == popup || w->parent || !w->visible || !w->native) continue;
    const display::Rect common = display::intersect(w->nativeArea, popup->nativeArea);
    if (common.width == 0) continue;
    const display::Rect local{common.x - w->nativeArea.x, common.y - w->nativeArea.y, common.width, common.height};
    popup->savedUnder.push_back({w, local, screen().readPixels(w->native, local)});
  }
}

void restoreUnder(HWND popup) {
  const std::uint32_t now = platform::clockMillis();
  std::erase_if(restored, [now](const Restored& r) { return std::int32_t(now - r.until) > 0; });
  for (const SavedPixels& saved : popup->savedUnder) {
    if (!isLive(saved.window) || !saved.window->visible) continue;
    screen().writePixels(saved.window->native, saved.rect, saved.pixels);
    restored.push_back({saved.window, saved.rect, now + kSwallowMillis});
  }
  popup->savedUnder.clear();
  screen().flush();
}

bool swallowExpose(HWND window, const display::Rect& rect) {
  const std::uint32_t now = platform::clockMillis();
  for (const Restored& r : restored) {
    if (r.window != window || std::int32_t(now - r.until) > 0) continue;
    if (rect.x >= r.rect.x && rect.y >= r.rect.y && rect.x + rect.width <= r.rect.x + r.rect.width &&
        rect.y + rect.height <= r.rect.y + r.rect.height)
      return true;
  }
  return false;
}

}  // namespace win
