// The drop-down window: a black line, a raised edge and the items, the
// selected one in the highlight colours.

#include "platform/win/menu_popup.h"

#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/desktop_state.h"
#include "platform/win/menu_look.h"
#include "platform/win/menu_object.h"
#include "platform/win/metrics.h"
#include "platform/win/window.h"
#include "platform/win/window_look.h"

namespace win {
namespace {

// Opens, paints, hit-tests and closes the one drop-down. The functions share a record in the
// desktop state that holds the pop-up window, its menu and the highlighted item, -1 for none.
// Items are painted straight onto the native window, not in answer to a paint message, so the
// tracking loop has to call repaintExposedDropDown to restore lost pixels. registerMenuPopupClass
// must run before openDropDown, as it names the window class and empties the record.
constexpr const char* kMenuPopupClass = "#MenuPopup";
constexpr int kEdge = 2;  // the black line, then the raised edge

DropDown& open() { return desktop().dropDown; }

int itemHeight() { return systemFont().height + 4; }

int itemPadding() { return 2 * systemFont().averageWidth; }

RECT itemBox(int item) {
  const int width = open().popup->nativeArea.width;
  // Relative to the pop-up, inside its edge. With a font 16 high an item takes 20, so item 2 spans
  // 42 to 62.
  const int top = kEdge + item * itemHeight();
  return {kEdge, top, width - kEdge, top + itemHeight()};
}

void paintItem(int item) {
  // Lets callers pass -1 for no item, as highlightDropDownItem does when nothing was selected
  // before.
  if (item < 0 || item >= int(open().menu->items.size())) return;
  const RECT box = itemBox(item);
  const bool selected = item == open().highlighted;
  const display::NativeWindow native = open().popup->native;
  screen().fillRect(native, toRect(box), selected ? kHighlightBlue : kFaceGrey);
  drawMenuLabel(native, box.left + itemPadding(), box.top + (itemHeight() - systemFont().height) / 2,
                open().menu->items[std::size_t(item)].text, selected ? kWhite : kBlack, toRect(box));
}

void paintDropDown() {
  const display::NativeWindow native = open().popup->native;
  const int width = open().popup->nativeArea.width;
  const int height = open().popup->nativeArea.height;
  screen().fillRect(native, {0, 0, width, height}, kBlack);
  drawRaisedBox(native, {1, 1, width - 1, height - 1});
  for (int i = 0; i < int(open().menu->items.size()); ++i) paintItem(i);
  screen().flush();
}

}  // namespace

void registerMenuPopupClass() {
  open() = {};
  WNDCLASS popupClass;
  popupClass.style = CS_SAVEBITS;
  popupClass.windowProc = DefWindowProc;
  popupClass.className = kMenuPopupClass;
  RegisterClass(&popupClass);
}

void openDropDown(HMENU menu, const RECT& title) {
  closeDropDown();
  int widest = 0;
  for (const MenuItem& item : menu->items) widest = std::max(widest, screen().textWidth(shownLabel(item.text)));
  const int width = std::max(title.right - title.left, widest + 2 * itemPadding() + 2 * kEdge);
  const int height = int(menu->items.size()) * itemHeight() + 2 * kEdge;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
  // menu wider than the screen starts at 0.
  const int x = std::clamp(title.left, 0, std::max(0, screenWidth - width));
  // Below is also taken when the menu fits on neither side. On a screen 480 high, a title from 440
  // to 460 with a menu 100 high opens above, at 340.
  const bool roomBelow = title.bottom + height <= screenHeight || title.top < height;
  const int y = roomBelow ? title.bottom : title.top - height;
  HWND popup = CreateWindowEx(WS_EX_TOPMOST, kMenuPopupClass, "", WS_POPUP, x, y, width, height, nullptr,
                              nullptr, 0, nullptr);
  if (!popup) return;
  // Filled in only once the window exists. If creation fails, the record stays empty from
  // closeDropDown.
  open() = {popup, menu, -1};
  ShowWindow(popup, SW_SHOW);
  // Drops the pending paint request, since paintDropDown draws everything right away.
  ValidateRect(popup, nullptr);
  paintDropDown();
}

void closeDropDown() {
  HWND popup = open().popup;
  // Emptied before the window is destroyed, so code that runs during the destruction finds no
  // drop-down open.
  open() = {};
  if (isLive(popup)) DestroyWindow(popup);
}

bool dropDownContains(POINT screenPoint) {
  if (!isLive(open().popup)) return false;
  const display::Rect& a = open().popup->nativeArea;
  const RECT r{a.x, a.y, a.x + a.width, a.y + a.height};
  return PtInRect(&r, screenPoint);
}

int dropDownItemAt(POINT screenPoint) {
  if (!dropDownContains(screenPoint)) return -1;
  const POINT p{screenPoint.x - open().popup->nativeArea.x, screenPoint.y - open().popup->nativeArea.y};
  // A point on the edge around the items is inside the drop-down but matches no box, so it gives
  // -1.
  for (int i = 0; i < int(open().menu->items.size()); ++i) {
    const RECT box = itemBox(i);
    if (PtInRect(&box, p)) return i;
  }
  return -1;
}

int highlightedDropDownItem() { return isLive(open().popup) ? open().highlighted : -1; }

void highlightDropDownItem(int item) {
  if (!isLive(open().popup) || item == open().highlighted) return;
  const int before = open().highlighted;
  // Must change before the two paintItem calls, which compare against it to pick their colours:
  // the old item turns grey, the new one blue.
  open().highlighted = item;
  paintItem(before);
  paintItem(item);
  screen().flush();
}

void repaintExposedDropDown() {
  if (!isLive(open().popup) || !open().popup->invalid) return;
  ValidateRect(open().popup, nullptr);
  paintDropDown();
}

}  // namespace win
