// The menu bar: the titles in a row on the face grey, access letters
// underlined, the selected title in the highlight colours.

#include "platform/win/menu_bar.h"

#include <string>

#include "platform/win/controls.h"
#include "platform/win/desktop_state.h"
#include "platform/win/menu_look.h"
#include "platform/win/menu_object.h"
#include "platform/win/window.h"
#include "platform/win/window_look.h"

namespace win {
namespace {

// Lays out, hit-tests and paints the row of titles. menuTitleBoxes measures the boxes afresh from
// the menu's texts, and both painting and hit-testing use its result, so a click lands on the
// title drawn there. The selection is shared state in the desktop record: highlightMenuTitle
// writes it first, then paintMenuBar reads it. Boxes are relative to the window's native area,
// while menuTitleAt takes a screen point and converts it.
int titlePadding() { return systemFont().averageWidth; }

}  // namespace

void drawMenuLabel(display::NativeWindow native, int x, int y, std::string_view label, display::Color color,
                   display::Rect clip) {
  std::string shown;
  std::size_t underlined = std::string::npos;
  // Copies the label without its marks and notes where the first marked letter lands: "Save &As"
  // becomes "Save As" with index 5. "A&&B" gives "A&B" with nothing underlined, and a "&" at the
  // very end is kept as text.
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && i + 1 < label.size()) {
      ++i;
      if (label[i] != '&' && underlined == std::string::npos) underlined = shown.size();
    }
    shown += label[i];
  }
  const std::string_view s(shown);
  if (underlined == std::string::npos) {
    screen().drawText(native, x, y, s, color, false, color, false, clip);
    return;
  }
  // Underlining applies to a whole drawText call, so the label is drawn in three runs, each
  // starting where the measured width of the one before ends.
  const int before = screen().textWidth(s.substr(0, underlined));
  const int letter = screen().textWidth(s.substr(underlined, 1));
  screen().drawText(native, x, y, s.substr(0, underlined), color, false, color, false, clip);
  screen().drawText(native, x + before, y, s.substr(underlined, 1), color, false, color, true, clip);
  screen().drawText(native, x + before + letter, y, s.substr(underlined + 1), color, false, color, false, clip);
}

std::vector<RECT> menuTitleBoxes(HWND window) {
  std::vector<RECT> boxes;
  const RECT bar = menuBarInNative(window);
  if (isEmptyRect(bar)) return boxes;
  int x = bar.left;
  for (const MenuItem& item : window->menu->items) {
    const int width = screen().textWidth(shownLabel(item.text)) + 2 * titlePadding();
    // The bar's last row is its dividing line.
    boxes.push_back({x, bar.top, x + width, bar.bottom - 1});
    x += width;
  }
  return boxes;
}

int menuTitleAt(HWND window, POINT screenPoint) {
  if (!isLive(window)) return -1;
  const POINT p{screenPoint.x - window->nativeArea.x, screenPoint.y - window->nativeArea.y};
  const RECT bar = menuBarInNative(window);
  if (!PtInRect(&bar, p)) return -1;
  const std::vector<RECT> boxes = menuTitleBoxes(window);
  // The height was settled by the bar test above, so only x counts here. The right edge is
  // exclusive, so neighbouring boxes never both match.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (p.x >= boxes[i].left && p.x < boxes[i].right) return int(i);
  return -1;
}

void highlightMenuTitle(HWND window, int title) {
  // Recorded even when the window is gone or hidden and nothing can be painted. A negative title
  // also clears the window, so no bar finds itself selected.
  desktop().menuBar = {title >= 0 ? window : nullptr, title};
  if (!isLive(window) || !window->visible) return;
  paintMenuBar(window);
  screen().flush();
}

void paintMenuBar(HWND window) {
  const RECT bar = menuBarInNative(window);
  if (isEmptyRect(bar)) return;
  const display::NativeWindow native = window->native;
  const int width = bar.right - bar.left;
  screen().fillRect(native, {bar.left, bar.top, width, bar.bottom - bar.top - 1}, kFaceGrey);
  screen().fillRect(native, {bar.left, bar.bottom - 1, width, 1}, kShadowGrey);
  const display::FontMetrics& font = systemFont();
  const std::vector<RECT> boxes = menuTitleBoxes(window);
  const auto& titles = window->menu->items;
  const MenuBarSelection& selection = desktop().menuBar;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const RECT& box = boxes[i];
    // Cuts off a title that runs past the bar's right edge.
    const RECT shown = intersectRect(box, bar);
    const bool selected = window == selection.window && int(i) == selection.title;
    if (selected) screen().fillRect(native, toRect(shown), kHighlightBlue);
    const int textTop = box.top + (box.bottom - box.top - font.height) / 2;
    drawMenuLabel(native, box.left + titlePadding(), textTop, titles[i].text, selected ? kWhite : kBlack,
                  toRect(shown));
  }
}

}  // namespace win
