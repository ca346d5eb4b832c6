// Invalid regions and paint messages. A window's invalid region is kept as
// one rectangle; paint messages are made when nothing else waits.

#include <algorithm>

#include "platform/win/desktop_state.h"
#include "platform/win/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/wait.h"
#include "platform/win/waiting.h"
#include "platform/win/window.h"

namespace win {

// rect is in client coordinates. The part inside the client area is added to what is already
// invalid and passed on to each visible child it touches, shifted into that child's coordinates.
void invalidateClient(HWND window, const RECT& rect, bool erase) {
  RECT all;
  GetClientRect(window, &all);
  const RECT r = intersectRect(rect, all);
  if (isEmptyRect(r)) return;
  // One rectangle must cover both parts, so {0, 0, 10, 10} and {50, 50, 60, 60} make {0, 0, 60,
  // 60}, clean pixels between them included.
  if (window->invalid) {
    window->invalidRect = {std::min(window->invalidRect.left, r.left), std::min(window->invalidRect.top, r.top),
                           std::max(window->invalidRect.right, r.right),
                           std::max(window->invalidRect.bottom, r.bottom)};
  } else {
    window->invalidRect = r;
  }
  window->invalid = true;
  // Once asked for, erasing stays due until the region is painted or validated.
  window->eraseInvalid = window->eraseInvalid || erase;
  noteArrival(QS_PAINT);
  for (HWND child : window->children) {
    if (!child->visible) continue;
    const RECT overlap = intersectRect(r, child->childRect);
    if (isEmptyRect(overlap)) continue;
    invalidateClient(child,
                     {overlap.left - child->childRect.left, overlap.top - child->childRect.top,
                      overlap.right - child->childRect.left, overlap.bottom - child->childRect.top},
                     erase);
  }
}

HWND windowNeedingPaint(HWND filter) {
  for (HWND w : desktop().order) {
    if (!w->invalid || !w->visible) continue;
    // A child may be marked visible while its top-level window is hidden.
    if (!topLevelOf(w)->visible) continue;
    if (filter && !isSelfOrDescendant(filter, w)) continue;
    return w;
  }
  return nullptr;
}

}  // namespace win

using namespace win;

void InvalidateRect(HWND window, const RECT* rect, bool erase) {
  if (!isLive(window)) return;
  RECT all;
  GetClientRect(window, &all);
  invalidateClient(window, rect ? *rect : all, erase);
}

void ValidateRect(HWND window, const RECT* rect) {
  if (!isLive(window) || !window->invalid) return;
  if (rect) {
    const RECT& v = window->invalidRect;
    // A single rectangle can't have a piece cut out, so validating part of it changes nothing.
    if (rect->left > v.left || rect->top > v.top || rect->right < v.right || rect->bottom < v.bottom) return;
  }
  window->invalid = false;
  window->eraseInvalid = false;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!isLive(window) || !paint) return nullptr;
  HDC dc = GetDC(window);
  RECT all;
  GetClientRect(window, &all);
  paint->hdc = dc;
  paint->paint = window->invalid ? window->invalidRect : RECT{};
  const bool erase = window->invalid && window->eraseInvalid;
  // Cleared before WM_ERASEBKGND is sent, so that anything the handler invalidates stays due for
  // the next paint.
  window->invalid = false;
  window->eraseInvalid = false;
  dc->painting = true;
  dc->paintClip = paint->paint;
  // The clip is set by now and holds for the erasing too. A handler that returns 0 hasn't erased,
  // and paint->erase leaves that to the caller.
  paint->erase = erase && SendMessage(window, WM_ERASEBKGND, WPARAM(reinterpret_cast<std::uintptr_t>(dc)), 0) == 0;
  return dc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!isLive(window) || !paint || !paint->hdc) return;
  paint->hdc->painting = false;
}
