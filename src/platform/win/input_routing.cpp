/*
 * Turns the screen's events into queued messages, key states and changes to the windows, and
 * answers where the pointer, focus and capture are. pumpScreenEvents hands each event to handle,
 * which notes the kind of arrival and passes it on to be routed. Key, pointer, size, move and
 * close messages are posted for the program to fetch later, while hit tests, focus changes and the
 * end of the session are sent at once. The shared state is the desktop's, and the window handles
 * it keeps are tested with isLive before they are used as targets.
 */
#include "platform/win/input_routing.h"

#include <cstdio>

#include "platform/process.h"
#include "platform/win/desktop_state.h"
#include "platform/win/input.h"
#include "platform/display/virtual_keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/wait.h"
#include "platform/win/waiting.h"
#include "platform/win/window.h"

namespace win {
namespace {

InputState& input() { return desktop().input; }

KeyState& keys() { return desktop().keys; }

void setKey(int virtualKey, bool down) {
  if (down) keys().press(virtualKey);
  else keys().release(virtualKey);
}

// A native handle of 0 matches nothing, so a window that has none of its own is not found by it.
HWND windowOfNative(display::NativeWindow native) {
  for (HWND w : desktop().order)
    if (w->native == native && native != 0) return w;
  return nullptr;
}

// The focus comes first, then the active window, then the earliest created top-level window that
// is visible. With none of these the result is null and routeKey drops the key.
HWND keyTarget() {
  auto& state = desktop();
  if (isLive(state.focus)) return state.focus;
  if (isLive(state.active)) return state.active;
  for (HWND w : state.order)
    if (!w->parent && w->visible) return w;
  return nullptr;
}

void routeKey(const display::Event& e) {
  const bool down = e.kind == display::EventKind::KeyDown;
  // The screen's reports of input anywhere tell the break key's state
  // when it has them; our own key events only when it has not.
  if (e.virtualKey == VK_CANCEL && !screen().seesInputAnywhere()) setKey(VK_CANCEL, down);
  HWND target = keyTarget();
  if (!target) return;
  const bool alt = e.modifiers & display::ModAlt;
  // Alt itself, F10 and each key pressed with Alt go out as system keys: Alt+A arrives as
  // WM_SYSKEYDOWN, a plain A as WM_KEYDOWN.
  const bool system = alt || e.virtualKey == VK_MENU || e.virtualKey == VK_F10;
  MSG m;
  m.hwnd = target;
  if (down) m.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
  else m.message = system ? WM_SYSKEYUP : WM_KEYUP;
  m.wParam = WPARAM(e.virtualKey);
  m.lParam = makeKeyLParam(e.scanCode, alt, !down);
  // The dialog keyboard interface reads this bit to send Tab backwards.
  if (e.modifiers & display::ModShift) m.lParam |= kKeyShiftHeld;
  m.pt = input().pointer;
  // Only a press carries its character; a release leaves the field at its default.
  if (down) m.character = e.character;
  postMessage(m);
}

int buttonKey(display::Button b) {
  switch (b) {
    case display::Button::Left: return VK_LBUTTON;
    case display::Button::Middle: return VK_MBUTTON;
    case display::Button::Right: return VK_RBUTTON;
    default: return 0;
  }
}

WPARAM buttonFlag(display::Button b) {
  switch (b) {
    case display::Button::Left: return MK_LBUTTON;
    case display::Button::Middle: return MK_MBUTTON;
    case display::Button::Right: return MK_RBUTTON;
    default: return 0;
  }
}

// Client message kinds are laid out move, then down/up/double for left,
// right and middle; the non-client ones follow the same order.
UINT pointerMessage(const display::Event& e, bool client) {
  // This is false for a move as well as for a release, so the move has to be told apart before the
  // buttons are looked at.
  const bool down = e.kind == display::EventKind::ButtonDown;
  if (e.kind == display::EventKind::PointerMove) return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  switch (e.button) {
    case display::Button::Left:
      return client ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP);
    case display::Button::Right:
      return client ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP) : (down ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP);
    // Middle is what remains: routePointer has already returned for a button event that names no
    // button.
    default:
      return client ? (down ? WM_MBUTTONDOWN : WM_MBUTTONUP) : (down ? WM_NCMBUTTONDOWN : WM_NCMBUTTONUP);
  }
}

// Searches the children from last to first, as later ones lie above earlier ones, and goes down
// into the first that holds the point. A hidden child is passed over with everything inside it;
// where no child fits, the window itself is the answer.
HWND childAt(HWND window, POINT screenPoint) {
  for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
    HWND child = *it;
    if (!child->visible) continue;
    RECT r;
    GetWindowRect(child, &r);
    if (PtInRect(&r, screenPoint)) return childAt(child, screenPoint);
  }
  return window;
}

// The pointer's place and the held buttons are recorded before any return, so they stay right even
// when no window takes the event.
void routePointer(const display::Event& e) {
  input().pointer = {e.rootX, e.rootY};
  if (e.kind == display::EventKind::ButtonDown) {
    // A screen that sees input anywhere reports the press in an event of its own, which handle
    // records; noting it here too would count it twice.
    if (!screen().seesInputAnywhere()) keys().press(buttonKey(e.button));
    input().buttons |= buttonFlag(e.button);
  } else if (e.kind == display::EventKind::ButtonUp) {
    if (!screen().seesInputAnywhere()) keys().release(buttonKey(e.button));
    input().buttons &= ~buttonFlag(e.button);
  }
  if (e.kind != display::EventKind::PointerMove && e.button == display::Button::None) return;

  HWND target = desktop().capture;
  bool client = true;
  LRESULT hit = HTCLIENT;
  // A live capture window gets the event without a hit test and as a client message, even with the
  // pointer outside it; its coordinates can then be negative.
  if (!isLive(target)) {
    HWND top = windowOfNative(e.window);
    if (!top || !top->visible) return;
    target = childAt(top, input().pointer);
    hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(input().pointer.x, input().pointer.y));
    // A transparent answer passes the question to the parent, up to the top-level window. If that
    // one is transparent too, the event is dropped below.
    while (hit == HTTRANSPARENT && target->parent) {
      target = target->parent;
      hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(input().pointer.x, input().pointer.y));
    }
    client = hit == HTCLIENT;
    if (hit == HTNOWHERE || hit == HTTRANSPARENT) return;
  }

  MSG m;
  m.hwnd = target;
  m.message = pointerMessage(e, client);
  m.pt = input().pointer;
  if (client) {
    // Client messages carry client coordinates and the held buttons; the non-client ones carry
    // screen coordinates and the hit code.
    POINT local = input().pointer;
    ScreenToClient(target, &local);
    m.wParam = input().buttons | ((e.modifiers & display::ModShift) ? WPARAM(MK_SHIFT) : WPARAM(0)) |
               ((e.modifiers & display::ModControl) ? WPARAM(MK_CONTROL) : WPARAM(0));
    m.lParam = MAKELPARAM(local.x, local.y);
  } else {
    m.wParam = WPARAM(hit);
    m.lParam = MAKELPARAM(input().pointer.x, input().pointer.y);
  }
  // Moves are merged, as only the latest place matters.
  auto& queue = desktop().queue;
  // Only the newest message in the queue is compared, so a move never jumps over a click: move,
  // press, move stays three messages.
  if ((m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) && !queue.empty() &&
      queue.back().message == m.message && queue.back().hwnd == m.hwnd) {
    queue.back().wParam = m.wParam;
    queue.back().lParam = m.lParam;
    queue.back().pt = m.pt;
    return;
  }
  postMessage(m);
}

void exposeWindow(const display::Event& e) {
  HWND top = windowOfNative(e.window);
  if (!top || !top->visible) return;
  const RECT lost = fromRect(e.rect);
  const RECT client = clientInNative(top);
  const RECT inClient = intersectRect(lost, client);
  if (!isEmptyRect(inClient)) {
    // Shifted to the client's own origin: with the client at (4,24) and a lost area from (0,0) to
    // (50,50), the overlap starts at (4,24) and becomes (0,0) to (46,26).
    const RECT local{inClient.left - client.left, inClient.top - client.top, inClient.right - client.left,
                     inClient.bottom - client.top};
    invalidateClient(top, local, true);
  }
  // Any part of the lost area outside the client, on whichever side, has the whole non-client area
  // painted again.
  if (lost.left < client.left || lost.top < client.top || lost.right > client.right ||
      lost.bottom > client.bottom)
    paintNonClient(top);
}

void configureWindow(const display::Event& e) {
  HWND top = windowOfNative(e.window);
  if (!top) return;
  // The old area is kept aside to tell a resize from a move; an event that changes neither posts
  // nothing.
  const display::Rect old = top->nativeArea;
  top->nativeArea = e.rect;
  top->frame = screen().frameExtents(top->native);
  RECT client;
  GetClientRect(top, &client);
  if (old.width != e.rect.width || old.height != e.rect.height) {
    // An empty width or height counts as minimised, and that goes before the zoomed flag when the
    // kind is chosen.
    top->iconic = e.rect.width <= 0 || e.rect.height <= 0;
    const WPARAM kind = top->iconic ? SIZE_MINIMIZED : top->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
    PostMessage(top, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    invalidateClient(top, client, true);
    paintNonClient(top);
  }
  if (old.x != e.rect.x || old.y != e.rect.y) {
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    PostMessage(top, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
}

// While a box of the program (an alert, a message box) has the focus, a
// close request for another of its windows is ignored, as for a window the
// box disables. The window manager never focuses such a pop-up, which it
// does not manage, so Alt+F4 and the close box on the frame it drew come to
// the window behind the box.
bool behindABox(HWND top) {
  // Without a live focus nothing counts as a box, and close requests go through.
  HWND focus = desktop().focus;
  if (!isLive(focus)) return false;
  HWND box = topLevelOf(focus);
  return box != top && box->visible;
}

// The session ends: every top-level window is asked, then the process ends
// at once, with none of the program's own quit steps.
void endSession() {
  // The handles are copied first because the windows' answers may create or destroy windows;
  // isLive then skips those that have gone. One answer of 0 calls the whole thing off before any
  // window is told that the session ends.
  std::vector<HWND> tops;
  for (HWND w : desktop().order)
    if (!w->parent) tops.push_back(w);
  for (HWND w : tops)
    if (isLive(w) && SendMessage(w, WM_QUERYENDSESSION, 0, 0) == 0) return;
  for (HWND w : tops)
    if (isLive(w)) SendMessage(w, WM_ENDSESSION, 1, 0);
  platform::exitProcessUnasked(0);
}

// The arrival is noted by kind before routing, so it counts even when no window takes the event.
void handle(const display::Event& e) {
  switch (e.kind) {
    case display::EventKind::KeyDown:
    case display::EventKind::KeyUp:
      noteArrival(QS_KEY);
      routeKey(e);
      break;
    case display::EventKind::ButtonDown:
    case display::EventKind::ButtonUp:
      noteArrival(QS_MOUSEBUTTON);
      routePointer(e);
      break;
    case display::EventKind::PointerMove:
      noteArrival(QS_MOUSEMOVE);
      routePointer(e);
      break;
    // These reports change the key state alone and post no message.
    case display::EventKind::ScreenButtonDown:
    case display::EventKind::ScreenButtonUp:
      noteArrival(QS_MOUSEBUTTON);
      if (const int key = buttonKey(e.button))
        setKey(key, e.kind == display::EventKind::ScreenButtonDown);
      break;
    case display::EventKind::BreakKeyDown:
    case display::EventKind::BreakKeyUp:
      noteArrival(QS_KEY);
      setKey(VK_CANCEL, e.kind == display::EventKind::BreakKeyDown);
      break;
    case display::EventKind::Expose:
      noteArrival(QS_PAINT);
      exposeWindow(e);
      break;
    case display::EventKind::Configure:
      // A new size both posts a message and invalidates the client area, hence the two kinds.
      noteArrival(QS_POSTMESSAGE | QS_PAINT);
      configureWindow(e);
      break;
    case display::EventKind::CloseRequest:
      noteArrival(QS_POSTMESSAGE);
      if (HWND top = windowOfNative(e.window); top && !behindABox(top)) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case display::EventKind::EndSession: endSession(); break;
    case display::EventKind::DisplayLost:
      std::fputs("tonebell: the connection to the display was lost\n", stderr);
      platform::exitProcessUnasked(1);
  }
}

// Whether the key is held now, by the best word the screen gives: its
// reports of input anywhere when it has them, else asking it.
bool heldNow(int virtualKey) {
  if (screen().seesInputAnywhere()) return keys().held(virtualKey);
  switch (virtualKey) {
    case VK_LBUTTON:
    case VK_RBUTTON:
    case VK_MBUTTON: {
      const display::PointerState p = screen().queryPointer();
      return virtualKey == VK_LBUTTON ? p.left : virtualKey == VK_RBUTTON ? p.right : p.middle;
    }
    case VK_CANCEL:
      // Asking the screen costs a round trip, so it is asked only when our
      // key events say the key is held.
      return keys().held(VK_CANCEL) && screen().breakKeyDown();
    default: return false;
  }
}

}  // namespace

void pumpScreenEvents() {
  display::Event e;
  while (screen().nextEvent(e)) handle(e);
}

// The place the latest pointer event told, without asking the screen; GetCursorPos does ask.
POINT pointerPosition() { return input().pointer; }

}  // namespace win

using namespace win;

std::int16_t GetAsyncKeyState(int virtualKey) {
  // Events still waiting are taken in first, so a press that has just arrived is part of the
  // answer.
  pumpScreenEvents();
  const KeyState::Reading key = keys().query(virtualKey, heldNow(virtualKey));
  // A key held and pressed since the last query gives 0x8001; one pressed and already released
  // gives 1. As the result is signed, a key that is down reads as negative.
  return std::int16_t((key.down ? 0x8000 : 0) | (key.pressedSinceQuery ? 1 : 0));
}

HWND SetFocus(HWND window) {
  auto& state = desktop();
  HWND previous = state.focus;
  if (window && !isLive(window)) return previous;
  if (previous == window) return previous;
  // The new focus is stored before either message is sent, so a handler that calls GetFocus sees
  // the new window. Null clears the focus but leaves the active window, to which keyTarget then
  // turns.
  state.focus = window;
  if (isLive(previous)) SendMessage(previous, WM_KILLFOCUS, WPARAM(0), 0);
  if (window) {
    if (HWND top = topLevelOf(window)) state.active = top;
    SendMessage(window, WM_SETFOCUS, 0, 0);
  }
  return previous;
}

HWND GetFocus() { return isLive(desktop().focus) ? desktop().focus : nullptr; }

HWND SetCapture(HWND window) {
  auto& state = desktop();
  HWND previous = state.capture;
  // Null or a dead handle leaves the capture as it was; ReleaseCapture is the way to end it.
  if (!isLive(window)) return previous;
  state.capture = window;
  screen().grabPointer(topLevelOf(window)->native);
  return previous;
}

void ReleaseCapture() {
  auto& state = desktop();
  // Tests the stored handle, not whether its window still lives, so the grab is also let go after
  // that window is gone.
  if (!state.capture) return;
  state.capture = nullptr;
  screen().ungrabPointer();
}

HWND GetCapture() { return isLive(desktop().capture) ? desktop().capture : nullptr; }

HWND WindowFromPoint(POINT point) {
  const auto& order = desktop().order;
  // Pop-ups lie above the other windows, later ones above earlier ones.
  for (int pass = 0; pass < 2; ++pass)
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      HWND w = *it;
      if (w->parent || !w->visible) continue;
      // The first pass takes only pop-ups, the second only the others, so an older pop-up still
      // wins over a newer plain window.
      if (bool(w->style & WS_POPUP) != (pass == 0)) continue;
      RECT r{w->nativeArea.x, w->nativeArea.y, w->nativeArea.x + w->nativeArea.width,
             w->nativeArea.y + w->nativeArea.height};
      if (PtInRect(&r, point)) return childAt(w, point);
    }
  return nullptr;
}

bool GetCursorPos(POINT* point) {
  if (!point) return false;
  // Asks the screen afresh and leaves the place stored from events unchanged.
  const display::PointerState p = screen().queryPointer();
  *point = {p.rootX, p.rootY};
  return true;
}

