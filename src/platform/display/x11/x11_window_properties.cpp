// What the desktop reads from our windows: whose they are (class, process,
// machine), which window a pop-up belongs to, the icon at the sizes the
// desktop shows, and the pointer's shape over them.

#include "platform/display/x11/x11_display_impl.h"

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <limits.h>
#include <unistd.h>

#include "platform/display/x11/x11_icon_sizes.h"

namespace display {

// The program's one TopLevel window, the first made, if any.
::Window X11Display::mainWindow() const {
  for (const auto& [id, state] : windows_)
    if (state.kind == WindowKind::TopLevel) return ::Window(id);
  return 0;
}

void X11Display::describeWindow(::Window window, const WindowState& state) {
  XClassHint classHint = {const_cast<char*>("tonebell"), const_cast<char*>("Tonebell")};
  XSetClassHint(x_, window, &classHint);
  const long pid = long(getpid());
  XChangeProperty(x_, window, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XTextProperty machine = {};
    char* names[] = {host};
    if (XStringListToTextProperty(names, 1, &machine)) {
      XSetWMClientMachine(x_, window, &machine);
      XFree(machine.value);
    }
  }
  if (state.kind == WindowKind::Popup) {
    if (const ::Window owner = mainWindow()) XSetTransientForHint(x_, window, owner);
    return;
  }
  Atom protocols[] = {atoms_.wmDeleteWindow};
  XSetWMProtocols(x_, window, protocols, 1);
  XWMHints wmHints = {};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(x_, window, &wmHints);
}

void X11Display::setIcon(NativeWindow window, int width, int height, const Pixel* pixels) {
  if (!find(window) || lost_ || width <= 0 || height <= 0 || !pixels) return;
  // Format 32 properties travel as longs in Xlib, whatever their size.
  std::vector<unsigned long> data;
  for (const int side : kIconSides) {
    const std::vector<Pixel> image = iconAtSize(width, height, pixels, side);
    data.push_back(unsigned(side));
    data.push_back(unsigned(side));
    data.insert(data.end(), image.begin(), image.end());
  }
  XChangeProperty(x_, ::Window(window), atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
}

// The desktop's arrow, from its cursor theme; the server's own arrow where
// there is no theme.
Cursor X11Display::arrowCursor() {
  const Cursor themed = XcursorLibraryLoadCursor(x_, "left_ptr");
  return themed ? themed : XCreateFontCursor(x_, XC_left_ptr);
}

// Set again at every move over the window: only a change is sent.
void X11Display::setPointerShape(NativeWindow window, PointerShape shape) {
  WindowState* state = find(window);
  if (!state || lost_ || state->pointer == shape) return;
  state->pointer = shape;
  if (shape == PointerShape::Hidden && !hidden_) {
    // One transparent pixel.
    const char bits[] = {0};
    const Pixmap blank = XCreateBitmapFromData(x_, root_, bits, 1, 1);
    XColor black = {};
    hidden_ = XCreatePixmapCursor(x_, blank, blank, &black, &black, 0, 0);
    XFreePixmap(x_, blank);
  }
  XDefineCursor(x_, ::Window(window), shape == PointerShape::Arrow ? arrow_ : hidden_);
}

}  // namespace display
