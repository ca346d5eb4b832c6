// The dialog keyboard interface: Return, Esc, Tab, Shift+Tab, the arrows and
// the mnemonic letters act on the dialog's push buttons; everything else is
// delivered as usual, Space included, which the focused button handles.

#include <vector>

#include "platform/win/controls.h"
#include "platform/win/desktop_state.h"
#include "platform/win/dialog.h"
#include "platform/display/virtual_keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace win {
namespace {

bool takesFocus(HWND control) { return control->visible && control->enabled; }

HWND focusedControl(HWND dialog) {
  HWND focus = GetFocus();
  return focus && focus != dialog && isSelfOrDescendant(dialog, focus) ? focus : nullptr;
}

void sendCommand(HWND dialog, int id, HWND control) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Return: the focused push button, else the one with the default style.
void pressReturn(HWND dialog) {
  HWND target = focusedControl(dialog);
  if (!isPushButton(target)) {
    target = nullptr;
    for (HWND child : dialog->children)
      if (isPushButton(child) && (child->style & BS_DEFPUSHBUTTON)) {
        target = child;
        break;
      }
  }
  if (target && IsWindowEnabled(target)) sendCommand(dialog, target->id, target);
}

// Tab visits the tab stops, the arrows the push buttons, both in creation
// order and round; from no focus, forward starts at the first.
void moveFocus(HWND dialog, int step, bool tabStops) {
  std::vector<HWND> stops;
  for (HWND child : dialog->children)
    if (takesFocus(child) && (tabStops ? (child->style & WS_TABSTOP) != 0 : isPushButton(child)))
      stops.push_back(child);
  if (stops.empty()) return;
  const int count = int(stops.size());
  HWND from = focusedControl(dialog);
  int next = step > 0 ? 0 : count - 1;
  for (int i = 0; i < count; ++i)
    if (stops[std::size_t(i)] == from) next = (i + step + count) % count;
  SetFocus(stops[std::size_t(next)]);
}

int typedCharacter(const MSG& msg) {
  if (msg.character > ' ') return msg.character;
  const int key = int(msg.wParam);
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
  return -1;
}

bool chooseByMnemonic(HWND dialog, const MSG& msg) {
  const int typed = typedCharacter(msg);
  if (typed < 0) return false;
  for (HWND child : dialog->children) {
    if (!isPushButton(child) || !takesFocus(child) || mnemonicOf(child->text) != foldCase(typed)) continue;
    SetFocus(child);
    clickButton(child);
    return true;
  }
  return false;
}

bool dialogKey(HWND dialog, const MSG& msg) {
  const bool alt = (msg.lParam & (LPARAM(1) << 29)) != 0;
  if (!alt) {
    switch (int(msg.wParam)) {
      case VK_RETURN: pressReturn(dialog); return true;
      case VK_ESCAPE: sendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL)); return true;
      case VK_TAB: moveFocus(dialog, (msg.lParam & kKeyShiftHeld) ? -1 : 1, true); return true;
      case VK_LEFT:
      case VK_UP: moveFocus(dialog, -1, false); return true;
      case VK_RIGHT:
      case VK_DOWN: moveFocus(dialog, 1, false); return true;
      default: break;
    }
  }
  return chooseByMnemonic(dialog, msg);
}

}  // namespace
}  // namespace win

using namespace win;

bool IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !isLive(dialog) || !isLive(msg->hwnd) || !isSelfOrDescendant(dialog, msg->hwnd)) return false;
  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && dialogKey(dialog, *msg)) return true;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}
