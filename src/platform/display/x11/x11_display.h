#pragma once
// The real desktop: the X server of $DISPLAY, through Xlib, Xft and fontconfig.

#include <memory>
#include <string>

#include "platform/display/display.h"

namespace display {

// nullptr, with a one-line reason in error, when the screen cannot be had.
std::unique_ptr<Display> openX11Display(std::string& error);

}  // namespace display
