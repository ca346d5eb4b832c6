#pragma once
// Handing one message taken off the queue to its window, as the main loop
// and the key polls do, and the time stamp of the last one handled.

#include "platform/win/types.h"

namespace WindowDelivery {

void deliver(const MSG& msg);
DWORD lastMessageTime();
void setLastMessageTime(DWORD time);

}  // namespace WindowDelivery
