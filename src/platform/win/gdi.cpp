// Drawing surfaces. Each window keeps one; it draws straight onto the screen
// within the window's client area (and, while painting, its invalid part).

#include "platform/win/gdi.h"

#include <algorithm>
#include <string>

#include "platform/win/desktop_state.h"
#include "platform/win/window.h"
#include "platform/win/window_look.h"

namespace win {
namespace {

// Where one drawing call lands: the native window of the top-level ancestor, the client area's
// top-left corner in that window's coordinates, and the rectangle that drawing may not leave.
struct Target {
  display::NativeWindow native = 0;
  POINT origin;
  display::Rect clip;
};

// Reads dc->window without a test, so callers check usable first.
Target targetOf(HDC dc) {
  HWND w = dc->window;
  const RECT client = clientInNative(w);
  RECT clip = client;
  // A child may reach beyond its parent, so every ancestor's client area cuts the clip. A client
  // spanning x 10 to 110 inside a parent spanning 0 to 80 may draw only on 10 to 80. Siblings are
  // not considered.
  for (HWND p = w->parent; p; p = p->parent) clip = intersectRect(clip, clientInNative(p));
  // paintClip is kept in client coordinates, so it is shifted by the client's corner before it is
  // intersected.
  if (dc->painting)
    clip = intersectRect(clip, {client.left + dc->paintClip.left, client.top + dc->paintClip.top,
                                client.left + dc->paintClip.right, client.top + dc->paintClip.bottom});
  return {topLevelOf(w)->native, {client.left, client.top}, toRect(clip)};
}

bool usable(HDC dc) { return dc && isLive(dc->window) && topLevelOf(dc->window)->native; }

// GetDC(nullptr): the screen's surface, which measures text but draws nothing.
HDC screenSurface() { return &desktop().screenSurface; }

bool measures(HDC dc) { return usable(dc) || dc == screenSurface(); }

void fill(HDC dc, const RECT& r, COLORREF color) {
  const Target t = targetOf(dc);
  // Callers pass client coordinates. With the origin at (10, 20), the rectangle {0, 0, 5, 5}
  // becomes {10, 20, 15, 25} and is then cut to the clip.
  const RECT box = intersectRect({r.left + t.origin.x, r.top + t.origin.y, r.right + t.origin.x, r.bottom + t.origin.y},
                                 fromRect(t.clip));
  if (isEmptyRect(box)) return;
  screen().fillRect(t.native, toRect(box), toColor(color));
}

// The position is the identifier: entry 0 answers WHITE_BRUSH and entry 4 BLACK_BRUSH, so the
// order must follow the enum in the header.
const Brush stockBrushes[] = {{RGB(255, 255, 255)}, {RGB(192, 192, 192)}, {RGB(128, 128, 128)},
                              {RGB(64, 64, 64)},    {RGB(0, 0, 0)}};
// Indexed by the COLOR_ values in the same way, from COLOR_WINDOW at 0 to COLOR_BTNSHADOW at 3.
const Brush sysBrushes[] = {{RGB(255, 255, 255)}, {RGB(0, 0, 0)}, {RGB(192, 192, 192)}, {RGB(128, 128, 128)}};

}  // namespace
}  // namespace win

using namespace win;

HDC GetDC(HWND window) {
  if (!window) return screenSurface();
  if (!isLive(window)) return nullptr;
  return &window->surface;
}

// Nothing is freed or reset, as the surface belongs to the window. The result only tells whether
// dc is the surface that GetDC gives for this window.
int ReleaseDC(HWND window, HDC dc) {
  if (!window) return dc == screenSurface() ? 1 : 0;
  return isLive(window) && dc == &window->surface ? 1 : 0;
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!measures(dc) || !metrics) return false;
  const display::FontMetrics& f = systemFont();
  metrics->height = f.height;
  metrics->ascent = f.ascent;
  metrics->descent = f.height - f.ascent;
  metrics->externalLeading = f.externalLeading;
  metrics->averageCharWidth = f.averageWidth;
  return true;
}

DWORD GetTextExtent(HDC dc, const char* text, int length) {
  // Empty text, and also a surface that cannot measure, gives width 0 with the font height still
  // in the high half.
  if (!measures(dc) || !text || length <= 0) return DWORD(systemFont().height) << 16;
  const int width = screen().textWidth(std::string_view(text, std::size_t(length)));
  // Each half holds 16 bits. Text 40 wide in a font 16 high gives 0x00100028; a width above 65535
  // loses its upper bits.
  return DWORD(width & 0xFFFF) | (DWORD(systemFont().height & 0xFFFF) << 16);
}

bool TextOut(HDC dc, int x, int y, const char* text, int length) {
  if (!usable(dc) || !text || length <= 0) return false;
  const Target t = targetOf(dc);
  screen().drawText(t.native, t.origin.x + x, t.origin.y + y, std::string_view(text, std::size_t(length)),
                    toColor(dc->textColor), dc->backMode == OPAQUE, toColor(dc->backColor), false, t.clip);
  return true;
}

void DrawMnemonicText(HDC dc, int x, int y, const char* text) {
  if (!usable(dc) || !text) return;
  const Target t = targetOf(dc);
  const std::string_view all(text);
  std::string shown;
  int underlined = -1;
  // Builds the text without its markers and remembers where the first marked letter falls in it.
  // "E&xit" becomes "Exit" with underlined = 1. "&&" adds one "&" and marks nothing, a lone "&" at
  // the very end is kept as text, and later markers are dropped without an underline.
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == '&' && i + 1 < all.size()) {
      ++i;
      if (all[i] != '&' && underlined < 0) underlined = int(shown.size());
    }
    shown += all[i];
  }
  const display::Color color = toColor(dc->textColor);
  const display::Color back = toColor(dc->backColor);
  const bool opaque = dc->backMode == OPAQUE;
  const int px = t.origin.x + x;
  const int py = t.origin.y + y;
  if (underlined < 0) {
    screen().drawText(t.native, px, py, shown, color, opaque, back, false, t.clip);
  } else {
    const std::string_view s(shown);
    const std::size_t u = std::size_t(underlined);
    // The text is drawn in three pieces, as the underline flag holds for a whole drawText call.
    // For "Exit", "x" starts after the width of "E", and "it" after the widths of both. If the
    // marked letter is the last, the third piece is simply empty.
    const int before = screen().textWidth(s.substr(0, u));
    const int letter = screen().textWidth(s.substr(u, 1));
    screen().drawText(t.native, px, py, s.substr(0, u), color, opaque, back, false, t.clip);
    screen().drawText(t.native, px + before, py, s.substr(u, 1), color, opaque, back, true, t.clip);
    screen().drawText(t.native, px + before + letter, py, s.substr(u + 1), color, opaque, back, false, t.clip);
  }
}

// The colour stays on the surface until it is set again, so a caller that wants it only briefly
// must put the returned one back. The 0 for a null surface looks the same as black.
COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!dc) return 0;
  const COLORREF previous = dc->textColor;
  dc->textColor = color;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (!dc) return 0;
  const COLORREF previous = dc->backColor;
  dc->backColor = color;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  if (!dc) return 0;
  const int previous = dc->backMode;
  dc->backMode = mode;
  return previous;
}

bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD operation) {
  if (!usable(dc) || width <= 0 || height <= 0) return false;
  // White serves WHITENESS, any operation not tested below, and PATCOPY with no brush selected.
  COLORREF color = RGB(255, 255, 255);
  if (operation == BLACKNESS) color = 0;
  if (operation == PATCOPY) color = dc->brush ? dc->brush->color : RGB(255, 255, 255);
  fill(dc, {x, y, x + width, y + height}, color);
  return true;
}

void FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!usable(dc) || !rect || !brush) return;
  fill(dc, *rect, brush->color);
}

void FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!usable(dc) || !rect || !brush) return;
  const RECT& r = *rect;
  // The edges lie inside the rectangle, whose right and bottom are exclusive. {0, 0, 10, 5} fills
  // rows 0 and 4 and columns 0 and 9.
  fill(dc, {r.left, r.top, r.right, r.top + 1}, brush->color);
  fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, brush->color);
  fill(dc, {r.left, r.top, r.left + 1, r.bottom}, brush->color);
  fill(dc, {r.right - 1, r.top, r.right, r.bottom}, brush->color);
}

HBRUSH SelectBrush(HDC dc, HBRUSH brush) {
  if (!dc) return nullptr;
  HBRUSH previous = dc->brush;
  // Only the pointer is kept, so the brush must stay alive while it is selected.
  dc->brush = brush;
  return previous;
}

HBRUSH GetStockObject(int object) {
  if (object < 0 || object >= int(std::size(stockBrushes))) return nullptr;
  return &stockBrushes[object];
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto& brushes = desktop().brushes;
  brushes.push_back({color});
  // The handle is the element's own address, so the container must not move its elements as it
  // grows.
  return &brushes.back();
}

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= int(std::size(sysBrushes))) return 0;
  return sysBrushes[index].color;
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= int(std::size(sysBrushes))) return nullptr;
  return &sysBrushes[index];
}

// The content moves within the scrolled area, clipped; what it uncovers
// becomes invalid, to be erased by the next paint unless drawn over first.
void ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
  if (!isLive(window) || !topLevelOf(window)->native) return;
  RECT client;
  GetClientRect(window, &client);
  RECT area = intersectRect(scroll ? *scroll : client, client);
  if (clip) area = intersectRect(area, *clip);
  if (isEmptyRect(area)) return;
  // The source is the part of the area whose destination is still inside it. With an area from y 0
  // to 100 and dy = -10, the shifted rectangle is 10 to 110, so rows 10 to 100 are copied onto 0
  // to 90. It is empty when the shift is as large as the area, and nothing is copied.
  const RECT moved = intersectRect(area, {area.left - dx, area.top - dy, area.right - dx, area.bottom - dy});
  const RECT c = clientInNative(window);
  if (!isEmptyRect(moved))
    screen().copyArea(topLevelOf(window)->native,
                      {moved.left + c.left, moved.top + c.top, moved.right - moved.left, moved.bottom - moved.top},
                      dx, dy);
  // Each direction invalidates the strip it uncovers: in the same example, rows 90 to 100. The max
  // and min keep a shift larger than the area from reaching outside it. A diagonal scroll
  // invalidates two strips that share a corner.
  if (dy < 0) invalidateClient(window, {area.left, std::max(area.top, area.bottom + dy), area.right, area.bottom}, true);
  if (dy > 0) invalidateClient(window, {area.left, area.top, area.right, std::min(area.bottom, area.top + dy)}, true);
  if (dx < 0) invalidateClient(window, {std::max(area.left, area.right + dx), area.top, area.right, area.bottom}, true);
  if (dx > 0) invalidateClient(window, {area.left, area.top, std::min(area.right, area.left + dx), area.bottom}, true);
}
