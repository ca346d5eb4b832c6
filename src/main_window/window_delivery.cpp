/*
 * Records the message's time and resets the slot's code before dispatching, so a code found
 * afterwards comes from this delivery and not an earlier one.
 */
#include "main_window/window_delivery.h"

#include "main_window/main_window.h"
#include "platform/win/queue.h"

namespace WindowDelivery {
namespace {
DWORD lastTime = 0;
}

void deliver(const MSG& msg) {
  lastTime = msg.time;
  MainWindow::eventSlot().code = kEventNone;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

DWORD lastMessageTime() { return lastTime; }

void setLastMessageTime(DWORD time) { lastTime = time; }

}  // namespace WindowDelivery
