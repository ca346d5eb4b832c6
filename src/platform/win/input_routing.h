#pragma once
// Turning the screen's events into queued messages: keys go to the focus,
// pointer events to the window under the pointer or to the capture.

#include "platform/win/types.h"

namespace win {

void pumpScreenEvents();
// Presses of these kinds (QS_KEY, QS_MOUSEBUTTON) no longer read as down
// once released: the program stopped waiting for them.
void forgetMarkedPresses(DWORD kinds);
POINT pointerPosition();  // as of the last pointer event
void postMessage(MSG message);

}  // namespace win
