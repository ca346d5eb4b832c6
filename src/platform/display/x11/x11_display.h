#pragma once
// The real desktop: the X server of $DISPLAY, through Xlib, Xft and fontconfig.

#include <memory>
#include <string>

#include "platform/display/display.h"

namespace display {

// nullptr, with a one-line reason in error, when the screen cannot be had.
//
// What this screen adds to the interface's promises:
// - showWindow returns once the window is viewable (or after about a
//   second), with a TopLevel window placed so that the window manager's
//   frame is request.outer (when the frame is told only after mapping,
//   within half a second more); neither the exposure of that mapping nor
//   where the window landed is reported: windowArea tells it.
// - Every window keeps its pixels in a store of its own: what is uncovered
//   or grows back after a resize is shown from there at once, then
//   reported as an Expose.
// - On a HiDPI desktop (TONEBELL_SCALE, GDK_SCALE, Xft.dpi) the screen's
//   pixels are a whole multiple of the interface's; only this screen knows.
// - A TopLevel window that the window manager unmaps (iconified) reports a
//   Configure with an empty area, and its area again when it comes back.
// - SIGTERM is caught and becomes one EndSession event.
// - When the server goes away, DisplayLost comes once; every later call
//   does nothing, and waitForEvent then waits for EndSession only.
std::unique_ptr<Display> openX11Display(std::string& error);

}  // namespace display
