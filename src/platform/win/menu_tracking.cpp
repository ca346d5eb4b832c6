// Menu tracking: a modal loop inside the default window procedure. It takes
// the keyboard and pointer messages off the queue and handles them itself;
// every other message keeps waiting, in order, for the program. The pointer
// is captured, so a click outside is seen and closes the menu. A chosen item
// posts its command once everything is closed.

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/desktop_state.h"
#include "platform/win/input_routing.h"
#include "platform/display/virtual_keys.h"
#include "platform/win/menu.h"
#include "platform/win/menu_bar.h"
#include "platform/win/menu_look.h"
#include "platform/win/menu_object.h"
#include "platform/win/menu_popup.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/wait.h"
#include "platform/win/waiting.h"
#include "platform/win/window.h"

namespace win {
namespace {

struct Tracking {
  HWND window = nullptr;
  HMENU bar = nullptr;
  int title = -1;
  bool dropped = false;
  bool buttonDown = false;  // the left button is held since a press the menu saw
  bool altPressed = false;  // Alt went down, and no other key since
  bool done = false;
  std::optional<std::uintptr_t> chosen;
};

// Whatever happens, the drop-down, the selected title and the capture go.
struct TrackingScope {
  HWND window;
  ~TrackingScope() {
    closeDropDown();
    highlightMenuTitle(window, -1);
    ReleaseCapture();
  }
};

bool isTrackingInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONUP);
}

// The titles have boxes only while the window shows its bar: an iconic,
// hidden or unmapped window (0 x 0) has none.
bool barOnScreen(const Tracking& t) {
  return isLive(t.window) && t.window->menu == t.bar && t.window->visible && !t.window->iconic &&
         !menuTitleBoxes(t.window).empty();
}

// Clicks on the bar made before tracking began wait as non-client messages;
// they count as much as the pointer messages that the capture brings.
// Nothing once the bar has left the screen: that ends the tracking as a
// click outside would, at once rather than at the next key.
std::optional<MSG> nextInput(const Tracking& t) {
  for (;;) {
    pumpScreenEvents();
    if (!barOnScreen(t)) return std::nullopt;
    repaintExposedDropDown();
    auto& state = desktop();
    auto it = std::find_if(state.queue.begin(), state.queue.end(),
                           [](const MSG& m) { return isTrackingInput(m.message); });
    if (it != state.queue.end()) {
      const MSG m = *it;
      state.queue.erase(it);
      return m;
    }
    // As every wait for input: it ends the clock's hold, so the tune goes
    // on timed from the moment the menu closed. A size or a move wakes it.
    sleepUntil(QS_ALLINPUT, std::nullopt, 0);
  }
}

const std::vector<MenuItem>& droppedItems(const Tracking& t) {
  return t.bar->items[std::size_t(t.title)].popup->items;
}

int itemCount(const Tracking& t) { return t.dropped ? int(droppedItems(t).size()) : 0; }

int byMnemonic(const std::vector<MenuItem>& items, int character) {
  const int wanted = foldCase(character);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (mnemonicOf(items[i].text) == wanted) return int(i);
  return -1;
}

// The title's box down to the bar's bottom edge, where its menu begins;
// nothing for a title the window does not show.
std::optional<RECT> titleOnScreen(const Tracking& t, int title) {
  if (!barOnScreen(t)) return std::nullopt;
  const std::vector<RECT> boxes = menuTitleBoxes(t.window);
  if (title < 0 || std::size_t(title) >= boxes.size()) return std::nullopt;
  const RECT& box = boxes[std::size_t(title)];
  const RECT bar = menuBarInNative(t.window);
  const display::Rect& area = t.window->nativeArea;
  return RECT{box.left + area.x, box.top + area.y, box.right + area.x, bar.bottom + area.y};
}

// A title without a box on screen ends the tracking, as a click outside.
void selectTitle(Tracking& t, int title, bool drop) {
  if (title == t.title && drop == t.dropped) return;
  const std::optional<RECT> box = titleOnScreen(t, title);
  if (!box) {
    t.done = true;
    return;
  }
  closeDropDown();
  t.title = title;
  t.dropped = false;
  highlightMenuTitle(t.window, title);
  HMENU menu = t.bar->items[std::size_t(title)].popup;
  if (!drop || !menu) return;
  openDropDown(menu, *box);
  t.dropped = true;
}

// From the keyboard a menu opens with its first item selected.
void dropWithFirstItem(Tracking& t, int title) {
  selectTitle(t, title, true);
  if (itemCount(t) > 0) highlightDropDownItem(0);
}

void choose(Tracking& t, int item) {
  const MenuItem& chosen = droppedItems(t)[std::size_t(item)];
  if (chosen.flags & MF_POPUP) return;
  t.chosen = chosen.id;
  t.done = true;
}

int wrap(int index, int count) { return (index % count + count) % count; }

void moveItem(Tracking& t, int step) {
  const int count = itemCount(t);
  if (count == 0) return;
  const int current = highlightedDropDownItem();
  highlightDropDownItem(current < 0 ? (step > 0 ? 0 : count - 1) : wrap(current + step, count));
}

void onKeyDown(Tracking& t, const MSG& m) {
  const int key = int(m.wParam);
  t.altPressed = key == VK_MENU;
  const int titles = int(t.bar->items.size());
  switch (key) {
    case VK_MENU: return;
    case VK_F10: t.done = true; return;
    case VK_ESCAPE:
      if (t.dropped) selectTitle(t, t.title, false);
      else t.done = true;
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      const int title = wrap(t.title + (key == VK_RIGHT ? 1 : -1), titles);
      if (t.dropped) dropWithFirstItem(t, title);
      else selectTitle(t, title, false);
      return;
    }
    case VK_UP:
    case VK_DOWN:
      if (!t.dropped) selectTitle(t, t.title, true);
      moveItem(t, key == VK_DOWN ? 1 : -1);
      return;
    case VK_RETURN:
      if (!t.dropped) dropWithFirstItem(t, t.title);
      else if (highlightedDropDownItem() >= 0) choose(t, highlightedDropDownItem());
      return;
    default: break;
  }
  if (m.character <= 0) return;
  if (t.dropped) {
    const int item = byMnemonic(droppedItems(t), m.character);
    if (item >= 0) choose(t, item);
    return;
  }
  const int title = byMnemonic(t.bar->items, m.character);
  if (title >= 0) dropWithFirstItem(t, title);
}

void onKey(Tracking& t, const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: onKeyDown(t, m); break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // Alt pressed and let go alone leaves the menus.
      if (m.wParam == VK_MENU && t.altPressed) t.done = true;
      t.altPressed = false;
      break;
    default: break;  // characters: the key-downs carry them already
  }
}

void onPointer(Tracking& t, const MSG& m) {
  const int title = menuTitleAt(t.window, m.pt);
  const int item = dropDownItemAt(m.pt);
  const bool outside = title < 0 && !dropDownContains(m.pt);
  switch (m.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      if (title >= 0 && (t.dropped || t.buttonDown)) selectTitle(t, title, true);
      else if (item >= 0) highlightDropDownItem(item);
      break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      t.buttonDown = true;
      if (title >= 0 && title == t.title && t.dropped) t.done = true;
      else if (title >= 0) selectTitle(t, title, true);
      else if (item >= 0) highlightDropDownItem(item);
      else if (outside) t.done = true;
      break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      if (item >= 0) choose(t, item);
      else if (outside && t.buttonDown) t.done = true;
      t.buttonDown = false;
      break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      if (outside) t.done = true;
      break;
    default: break;
  }
}

// How tracking begins: the bar selected (Alt alone, F10), a menu opened by
// a press on its title, or opened from the keyboard.
enum class Opening { Bar, Pressed, Keyed };

void track(HWND window, int title, Opening opening) {
  Tracking t;
  t.window = window;
  t.bar = window->menu;
  t.buttonDown = opening == Opening::Pressed;
  // A key typed just before the window left the screen comes after it.
  if (!barOnScreen(t)) return;
  {
    SetCapture(window);
    TrackingScope scope{window};
    if (opening == Opening::Keyed) dropWithFirstItem(t, title);
    else selectTitle(t, title, opening == Opening::Pressed);
    while (!t.done) {
      const std::optional<MSG> m = nextInput(t);
      if (!m) break;
      if (m->message >= WM_KEYFIRST && m->message <= WM_KEYLAST) onKey(t, *m);
      else onPointer(t, *m);
    }
  }
  if (t.chosen) PostMessage(window, WM_COMMAND, WPARAM(*t.chosen), 0);
}

}  // namespace

void trackMenuBarMouse(HWND window, POINT screenPoint) {
  if (!isLive(window) || !window->menu) return;
  const int title = menuTitleAt(window, screenPoint);
  if (title >= 0) track(window, title, Opening::Pressed);
}

void trackMenuBarKey(HWND window, int character) {
  if (!isLive(window) || !window->menu || window->menu->items.empty()) return;
  if (character == 0) {
    track(window, 0, Opening::Bar);
    return;
  }
  const int title = byMnemonic(window->menu->items, character);
  if (title >= 0) track(window, title, Opening::Keyed);
}

}  // namespace win
