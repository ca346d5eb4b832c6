#pragma once
// Turning the screen's events into queued messages: keys go to the focus,
// pointer events to the window under the pointer or to the capture.

#include "platform/win/types.h"

namespace win {

void pumpScreenEvents();
POINT pointerPosition();  // as of the last pointer event
void postMessage(MSG message);

}  // namespace win
