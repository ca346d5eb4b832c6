#pragma once
// Starting and stopping our desktop platform on a screen.

#include "platform/display/display.h"

namespace platform {

// Everything of the desktop lives until stopDesktop: windows, classes, the
// queue. The real program starts it once; each test starts it afresh.
void startDesktop(display::Display& screen);
void stopDesktop();

}  // namespace platform
