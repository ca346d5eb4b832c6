/*
 * Dispatches messages to their window and keeps the last one's time for takeKey's quiet period.
 */
#include "app/window_delivery.h"

#include "app/main_window.h"
#include "platform/win/queue.h"

namespace WindowDelivery {
namespace {
DWORD lastTime = 0;
}

void deliver(const MSG& msg) {
  lastTime = msg.time;
  // Cleared before the dispatch, so that a code set while the message is handled survives.
  MainWindow::eventSlot().code = kEventNone;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

DWORD lastMessageTime() { return lastTime; }

void setLastMessageTime(DWORD time) { lastTime = time; }

}  // namespace WindowDelivery
