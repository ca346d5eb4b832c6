// The one message queue, fed from the screen's events.

#include "platform/win/queue.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/win/desktop_state.h"
#include "platform/win/input_routing.h"
#include "platform/win/messages.h"
#include "platform/win/wait.h"
#include "platform/win/waiting.h"

namespace win {
namespace {

bool matches(const MSG& m, HWND window, UINT first, UINT last) {
  // A window filter takes in messages for the window's descendants too.
  if (window && !isSelfOrDescendant(window, m.hwnd)) return false;
  // Both limits at 0 mean no filter, not message 0.
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

bool paintInRange(UINT first, UINT last) {
  return (first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last);
}

// The first waiting message that matches, or a paint message when nothing
// else matches and a window needs one.
bool findMessage(MSG* msg, HWND window, UINT first, UINT last, bool remove) {
  auto& queue = desktop().queue;
  auto it = std::find_if(queue.begin(), queue.end(),
                         [&](const MSG& m) { return matches(m, window, first, last); });
  if (it != queue.end()) {
    *msg = *it;
    if (remove) {
      queue.erase(it);
    }
    return true;
  }
  if (!paintInRange(first, last)) return false;
  // Paint messages are never stored in the queue. The window stays invalid until BeginPaint or
  // ValidateRect clears it, so a handler that does neither gets WM_PAINT again and again, even
  // after PM_REMOVE.
  HWND needing = windowNeedingPaint(window);
  if (!needing) return false;
  *msg = MSG{};
  msg->hwnd = needing;
  msg->message = WM_PAINT;
  msg->time = platform::clockMillis();
  return true;
}

}  // namespace

// Stamps the time and appends, without calling noteArrival; PostMessage does that itself.
void postMessage(MSG m) {
  auto& state = desktop();
  m.time = platform::clockMillis();
  state.queue.push_back(m);
}

}  // namespace win

using namespace win;

bool PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  pumpScreenEvents();
  return findMessage(msg, window, first, last, remove & PM_REMOVE);
}

bool GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
  for (;;) {
    pumpScreenEvents();
    if (findMessage(msg, window, first, last, true)) return msg->message != WM_QUIT;
    // What ends the sleep may not pass the filter, so the loop looks again.
    sleepUntil(QS_ALLINPUT, std::nullopt, 0);
  }
}

bool TranslateMessage(const MSG* msg) {
  if (!msg || msg->character < 0) return false;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
  MSG c = *msg;
  c.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  c.wParam = WPARAM(msg->character & 0xFF);
  // Keeps the character message from being translated again.
  c.character = -1;
  // Goes to the front, ahead of input already waiting, so typed characters keep their place. The
  // key-down should have been removed from the queue before.
  desktop().queue.push_front(c);
  return true;
}

LRESULT DispatchMessage(const MSG* msg) {
  // The window may have been destroyed while its message waited.
  if (!msg || !isLive(msg->hwnd)) return 0;
  return msg->hwnd->windowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed, as WM_QUIT belongs to none.
  if (window && !isLive(window)) return false;
  MSG m;
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.pt = pointerPosition();
  postMessage(m);
  noteArrival(QS_POSTMESSAGE);
  return true;
}

// Calls the window procedure directly, past the queue, so the handler has finished when this
// returns.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!isLive(window)) return 0;
  return window->windowProc(window, message, wParam, lParam);
}

// Queued behind what was posted earlier, so those messages are still handled first.
void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, WPARAM(exitCode), 0); }

DWORD GetCurrentTime() { return platform::clockMillis(); }
