// The non-client area we draw ourselves: the dialog frame and caption of
// pop-ups, the menu bar and the two scroll bars of top-level windows.

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/win/desktop_state.h"
#include "platform/win/menu_bar.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "platform/win/window_look.h"

namespace win {

// RECT holds edges, with right and bottom just outside; display::Rect holds an origin and a size.
// {10, 20, 50, 60} becomes x 10, y 20, width 40, height 40, and fromRect turns it back.
display::Rect toRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

RECT fromRect(const display::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

RECT intersectRect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that merely touch count as apart: 0..10 and 10..20 give left 10 and right 10. The
  // default RECT is returned so that callers never see an inverted one.
  if (r.right <= r.left || r.bottom <= r.top) return {};
  return r;
}

bool isEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

display::Color toColor(COLORREF color) {
  return {std::uint8_t(GetRValue(color)), std::uint8_t(GetGValue(color)), std::uint8_t(GetBValue(color))};
}

namespace {

// A frame is given to pop-ups alone. The dialog frame wins over WS_BORDER when both are set, and
// everything placed inside the window starts from this width.
int frameWidth(HWND window) {
  if (!(window->style & WS_POPUP)) return 0;
  if (window->exStyle & WS_EX_DLGMODALFRAME) return GetSystemMetrics(SM_CXDLGFRAME);
  if (window->style & WS_BORDER) return 1;
  return 0;
}

int captionHeight(HWND window) {
  return (window->style & WS_POPUP) && (window->style & WS_CAPTION) ? GetSystemMetrics(SM_CYCAPTION) : 0;
}

// The native area less the frame, the caption and the menu bar.
RECT insideFrame(HWND window) {
  const int f = frameWidth(window);
  RECT r{f, f, window->nativeArea.width - f, window->nativeArea.height - f};
  r.top += captionHeight(window);
  if (window->menu) r.top += GetSystemMetrics(SM_CYMENU);
  return r;
}

}  // namespace

// The client area in the coordinates of the top-level window's native area. A child's rectangle is
// relative to its parent's client area, so the recursion adds up the offsets to the top. The
// result for a child isn't clipped to its parent.
RECT clientInNative(HWND window) {
  if (window->parent) {
    const RECT p = clientInNative(window->parent);
    return {p.left + window->childRect.left, p.top + window->childRect.top, p.left + window->childRect.right,
            p.top + window->childRect.bottom};
  }
  RECT r = insideFrame(window);
  if (window->style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (window->style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame, menu and bars would get an inverted rectangle; it gets an
  // empty one instead.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

RECT menuBarInNative(HWND window) {
  if (window->parent || !window->menu) return {};
  const int f = frameWidth(window);
  const int top = f + captionHeight(window);
  return {f, top, window->nativeArea.width - f, top + GetSystemMetrics(SM_CYMENU)};
}

// Each bar stops where the client area stops, which leaves a corner between them. With no frame or
// menu, a 200 by 100 window and bars 16 thick, the client area is {0, 0, 184, 84}, the vertical
// bar {184, 0, 200, 84} and the horizontal one {0, 84, 184, 100}. A bar the window lacks comes
// back empty, and callers rely on that.
RECT scrollBarInNative(HWND window, int bar) {
  if (window->parent) return {};
  const RECT inside = insideFrame(window);
  const RECT client = clientInNative(window);
  if (bar == SB_VERT && (window->style & WS_VSCROLL)) return {client.right, inside.top, inside.right, client.bottom};
  if (bar == SB_HORZ && (window->style & WS_HSCROLL)) return {inside.left, client.bottom, client.right, inside.bottom};
  return {};
}

POINT clientOriginOnScreen(HWND window) {
  HWND top = topLevelOf(window);
  const RECT c = clientInNative(window);
  return {top->nativeArea.x + c.left, top->nativeArea.y + c.top};
}

namespace {

// Anything but SB_VERT selects the horizontal bar, so the public functions check bar before they
// come here.
ScrollBar& barOf(HWND window, int bar) { return bar == SB_VERT ? window->vertical : window->horizontal; }

// The thumb's offset along the bar's track, for a position.
int thumbOffset(const ScrollBar& bar, int track) {
  const int range = bar.maximum - bar.minimum;
  if (range <= 0 || track <= 0) return 0;
  const int position = std::clamp(bar.position, bar.minimum, bar.maximum) - bar.minimum;
  // Widened before multiplying, as position times track may not fit an int. In a range of 0 to 100
  // with a track of 80, position 25 lands at offset 20.
  return int((long long)position * track / range);
}

// Where the pieces of one scroll bar lie, for painting and for hit testing alike, so that what is
// drawn is what can be pressed.
struct BarParts {
  RECT lowArrow;
  RECT highArrow;
  RECT thumb;
  int trackStart = 0;  // first pixel the thumb can take, in native coordinates along the bar
  int track = 0;       // how far the thumb can move
  bool vertical = true;
};

// thumbAt is the thumb's offset from trackStart. The track length doesn't depend on it, so callers
// first pass 0 to learn the track and then work out the real offset. For a vertical bar 16 wide
// and 100 high starting at 0, the arrows and the thumb take 16 each, trackStart is 16 and track is
// 52; a thumbAt of 52 puts the thumb at 68..84, right against the lower arrow.
BarParts partsOf(HWND window, int bar, int thumbAt) {
  const RECT r = scrollBarInNative(window, bar);
  BarParts p;
  p.vertical = bar == SB_VERT;
  const int across = p.vertical ? r.right - r.left : r.bottom - r.top;
  const int along = p.vertical ? r.bottom - r.top : r.right - r.left;
  // Arrows are square until the bar gets too short for two of them; then each takes half of its
  // length, so they don't overlap.
  const int arrow = std::min(across, along / 2);
  // The thumb is dropped unless there is room for it and some movement besides the arrows.
  const int thumb = along > 3 * arrow ? arrow : 0;
  p.trackStart = (p.vertical ? r.top : r.left) + arrow;
  p.track = std::max(0, along - 2 * arrow - thumb);
  const int t = p.trackStart + thumbAt;
  if (p.vertical) {
    p.lowArrow = {r.left, r.top, r.right, r.top + arrow};
    p.highArrow = {r.left, r.bottom - arrow, r.right, r.bottom};
    p.thumb = thumb ? RECT{r.left, t, r.right, t + thumb} : RECT{};
  } else {
    p.lowArrow = {r.left, r.top, r.left + arrow, r.bottom};
    p.highArrow = {r.right - arrow, r.top, r.right, r.bottom};
    p.thumb = thumb ? RECT{t, r.top, t + thumb, r.bottom} : RECT{};
  }
  return p;
}

void drawArrow(display::NativeWindow native, const RECT& box, int direction) {
  // direction: 0 up, 1 down, 2 left, 3 right
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  // Four lines, 1, 3, 5 and 7 pixels long, build the triangle from its tip at i = 0 to its base.
  // For the up arrow the tip is at cy - 2 and the base at cy + 1.
  for (int i = 0; i < 4; ++i) {
    display::Rect line;
    switch (direction) {
      case 0: line = {cx - i, cy - 2 + i, 2 * i + 1, 1}; break;
      case 1: line = {cx - i, cy + 1 - i, 2 * i + 1, 1}; break;
      case 2: line = {cx - 2 + i, cy - i, 1, 2 * i + 1}; break;
      default: line = {cx + 1 - i, cy - i, 1, 2 * i + 1}; break;
    }
    screen().fillRect(native, line, kBlack);
  }
}

// The offset is passed in rather than read from the bar's position, because during a drag the
// thumb follows the pointer while the stored position stays as it was.
void paintScrollBar(HWND window, int bar, int thumbAt) {
  const RECT r = scrollBarInNative(window, bar);
  if (isEmptyRect(r)) return;
  const display::NativeWindow native = window->native;
  screen().fillRect(native, toRect(r), kTrackGrey);
  const BarParts p = partsOf(window, bar, thumbAt);
  drawRaisedBox(native, p.lowArrow);
  drawRaisedBox(native, p.highArrow);
  drawArrow(native, p.lowArrow, p.vertical ? 0 : 2);
  drawArrow(native, p.highArrow, p.vertical ? 1 : 3);
  if (!isEmptyRect(p.thumb)) drawRaisedBox(native, p.thumb);
}

void paintScrollBarAtPosition(HWND window, int bar) {
  const BarParts p = partsOf(window, bar, 0);
  paintScrollBar(window, bar, thumbOffset(barOf(window, bar), p.track));
}

void paintFrameAndCaption(HWND window) {
  const int f = frameWidth(window);
  const display::NativeWindow native = window->native;
  const int w = window->nativeArea.width;
  const int h = window->nativeArea.height;
  if (f > 0) {
    screen().fillRect(native, {0, 0, w, f}, kFaceGrey);
    screen().fillRect(native, {0, h - f, w, f}, kFaceGrey);
    screen().fillRect(native, {0, 0, f, h}, kFaceGrey);
    screen().fillRect(native, {w - f, 0, f, h}, kFaceGrey);
    // Drawn after the four strips, which would otherwise paint over its edges.
    drawRaisedBox(native, {0, 0, w, h});
  }
  const int c = captionHeight(window);
  if (c > 0) {
    screen().fillRect(native, {f, f, w - 2 * f, c}, kCaptionBlue);
    const display::FontMetrics& m = systemFont();
    screen().drawText(native, f + 6, f + (c - m.height) / 2, window->text, kWhite, false, kWhite, false,
                      {f, f, w - 2 * f, c});
  }
}

// Fills the corner that scrollBarInNative leaves to neither bar; it exists when the window has
// both.
void paintSizeBox(HWND window) {
  if (!(window->style & WS_VSCROLL) || !(window->style & WS_HSCROLL)) return;
  const RECT v = scrollBarInNative(window, SB_VERT);
  const RECT h = scrollBarInNative(window, SB_HORZ);
  screen().fillRect(window->native, {v.left, h.top, v.right - v.left, h.bottom - h.top}, kFaceGrey);
}

}  // namespace

// Children have no non-client area here and are skipped. The bars are painted without asking
// whether the window has them, since paintScrollBar returns on an empty rectangle. The flush comes
// once, after all parts are drawn.
void paintNonClient(HWND window) {
  if (!isLive(window) || window->parent || !window->visible) return;
  paintFrameAndCaption(window);
  if (window->menu) paintMenuBar(window);
  paintScrollBarAtPosition(window, SB_VERT);
  paintScrollBarAtPosition(window, SB_HORZ);
  paintSizeBox(window);
  screen().flush();
}

LRESULT hitTest(HWND window, POINT screenPoint) {
  if (!isLive(window)) return HTNOWHERE;
  HWND top = topLevelOf(window);
  const POINT p{screenPoint.x - top->nativeArea.x, screenPoint.y - top->nativeArea.y};
  const RECT client = clientInNative(window);
  if (PtInRect(&client, p)) return HTCLIENT;
  // A child has nothing outside its client area to hit. The tests below use the window's own
  // nativeArea and so hold for a top-level window.
  if (window->parent) return HTNOWHERE;
  const RECT menu = menuBarInNative(window);
  if (PtInRect(&menu, p)) return HTMENU;
  const RECT v = scrollBarInNative(window, SB_VERT);
  if (PtInRect(&v, p)) return HTVSCROLL;
  const RECT h = scrollBarInNative(window, SB_HORZ);
  if (PtInRect(&h, p)) return HTHSCROLL;
  const int f = frameWidth(window);
  if (captionHeight(window) && p.y >= f && p.y < f + captionHeight(window)) return HTCAPTION;
  // What is left inside the window counts as border, including the corner between two scroll bars.
  const RECT all{0, 0, window->nativeArea.width, window->nativeArea.height};
  return PtInRect(&all, p) ? HTBORDER : HTNOWHERE;
}

// A press on a scroll bar. Arrows and the bar beside the thumb only report;
// a dragged thumb reports where it goes and where it is let go. The window
// decides where the thumb stays (SetScrollPos).
void trackScrollBar(HWND window, int bar, POINT screenPoint) {
  const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  ScrollBar& state = barOf(window, bar);
  // The inner call finds the track, the outer one places the thumb at the current position.
  BarParts p = partsOf(window, bar, thumbOffset(state, partsOf(window, bar, 0).track));
  const POINT at{screenPoint.x - window->nativeArea.x, screenPoint.y - window->nativeArea.y};
  const int along0 = p.vertical ? at.y : at.x;

  // The code goes in the low word and the position in the high word, so 16 bits of the position
  // arrive: 70000 would be read as 4464.
  auto report = [&](WPARAM code, int position) {
    SendMessage(window, message, code | (WPARAM(std::uint16_t(position)) << 16), 0);
  };

  // Stands for a press on the thumb until one of the tests below finds another part.
  WPARAM code = SB_ENDSCROLL;
  if (PtInRect(&p.lowArrow, at)) code = SB_LINEUP;
  else if (PtInRect(&p.highArrow, at)) code = SB_LINEDOWN;
  else if (!PtInRect(&p.thumb, at)) {
    const int thumbStart = p.vertical ? p.thumb.top : p.thumb.left;
    code = along0 < thumbStart ? SB_PAGEUP : SB_PAGEDOWN;
  }
  if (code != SB_ENDSCROLL) {
    // A press sends one step and its end at once; holding the button doesn't repeat it.
    report(code, 0);
    report(SB_ENDSCROLL, 0);
    return;
  }

  // Keeps the pointer on the same pixel of the thumb, which would otherwise jump to the pointer at
  // the first move.
  const int grabOffset = along0 - (p.vertical ? p.thumb.top : p.thumb.left);
  const int range = state.maximum - state.minimum;
  int position = state.position;
  SetCapture(window);
  MSG m;
  // The filter leaves keys and posted messages waiting until the drag is over, and WM_PAINT isn't
  // made meanwhile. Mouse messages other than moves and the release are taken out and dropped.
  while (GetMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST)) {
    if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) continue;
    POINT s{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    // Mouse messages carry client coordinates, while the bar is laid out in native ones; the way
    // between them goes through the screen.
    ClientToScreen(window, &s);
    const int along = (p.vertical ? s.y - window->nativeArea.y : s.x - window->nativeArea.x);
    const int offset = std::clamp(along - grabOffset - p.trackStart, 0, p.track);
    // The reverse of thumbOffset: with a range of 100 and a track of 80, offset 20 gives minimum +
    // 25. Fractions are cut off, so several pixels may share a position, or positions be skipped
    // on a short track.
    position = p.track > 0 ? state.minimum + int((long long)offset * range / p.track) : state.minimum;
    paintScrollBar(window, bar, offset);
    screen().flush();
    // The release has already updated the position, which is then reported as SB_THUMBPOSITION
    // instead of one more SB_THUMBTRACK.
    if (m.message == WM_LBUTTONUP) break;
    report(SB_THUMBTRACK, position);
  }
  ReleaseCapture();
  report(SB_THUMBPOSITION, position);
  report(SB_ENDSCROLL, 0);
  // Draws the stored position again: if the window didn't call SetScrollPos in answer to the
  // reports, the thumb springs back.
  paintScrollBarAtPosition(window, bar);
  screen().flush();
}

}  // namespace win

using namespace win;

void SetScrollRange(HWND window, int bar, int minimum, int maximum, bool redraw) {
  if (!isLive(window) || (bar != SB_VERT && bar != SB_HORZ)) return;
  ScrollBar& state = barOf(window, bar);
  state.minimum = minimum;
  // std::clamp needs bounds in order, so a maximum below the minimum is raised to it: 10 and 5
  // become the range 10 to 10, and the position moves to 10.
  state.maximum = std::max(minimum, maximum);
  state.position = std::clamp(state.position, state.minimum, state.maximum);
  if (redraw && window->visible) paintNonClient(window);
}

// Returns the position before the call. The new one is held within the range, so the range must be
// set first for a position outside the old one.
int SetScrollPos(HWND window, int bar, int position, bool redraw) {
  if (!isLive(window) || (bar != SB_VERT && bar != SB_HORZ)) return 0;
  ScrollBar& state = barOf(window, bar);
  const int previous = state.position;
  state.position = std::clamp(position, state.minimum, state.maximum);
  if (redraw && window->visible) paintNonClient(window);
  return previous;
}

// A 0 may also mean that the window is gone or bar is neither of the two bars.
int GetScrollPos(HWND window, int bar) {
  if (!isLive(window) || (bar != SB_VERT && bar != SB_HORZ)) return 0;
  return barOf(window, bar).position;
}
