/*
 * Asks the X server about windows over a connection separate from that of the program under test,
 * and returns the answers as plain numbers, strings and vectors. Most methods are one or more
 * blocking requests whose Xlib buffers are copied and freed before returning, and a failed query
 * mostly gives an empty, zero or false result. Methods that change the screen end with XSync, so
 * the server has handled the change when they return. The methods use the connection unchecked, so
 * connected() has to hold first.
 */
#include "x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

namespace x11test {
namespace {

::Display* as(void* x) { return static_cast<::Display*>(x); }

}  // namespace

Probe::Probe(const std::string& display) : x_(XOpenDisplay(display.c_str())) {}

Probe::~Probe() {
  if (x_) XCloseDisplay(as(x_));
}

unsigned long Probe::root() { return DefaultRootWindow(as(x_)); }

// All fields stay zero when the server gives no geometry.
Geometry Probe::geometry(unsigned long window) {
  Geometry out;
  ::Window rootWindow = 0;
  ::Window child = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (!XGetGeometry(as(x_), window, &rootWindow, &x, &y, &width, &height, &border, &depth)) return out;
  // XGetGeometry's x and y are relative to the parent, which for a managed window is its frame.
  // Translating the window's own (0, 0) gives root coordinates of its inside, past the border,
  // however deeply it is nested.
  XTranslateCoordinates(as(x_), window, rootWindow, 0, 0, &out.x, &out.y, &child);
  out.width = int(width);
  out.height = int(height);
  out.border = int(border);
  return out;
}

unsigned long Probe::topLevelOf(unsigned long window) {
  ::Window current = window;
  for (;;) {
    ::Window rootWindow = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(as(x_), current, &rootWindow, &parent, &children, &count)) return 0;
    // The server sends the child list along even though only the parent matters here, so it is
    // freed on each step up.
    if (children) XFree(children);
    if (parent == rootWindow) return current;
    current = parent;
  }
}

// A missing property, an empty one and one of another format all give an empty string. The length
// argument counts 32-bit units, so at most 262144 bytes are read.
std::string Probe::bytes(unsigned long window, const std::string& property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(as(x_), window, XInternAtom(as(x_), property.c_str(), False), 0, 1 << 16, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data && format == 8)
    out.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return out;
}

std::vector<unsigned long> Probe::values(unsigned long window, const std::string& property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(as(x_), window, XInternAtom(as(x_), property.c_str(), False), 0, 1 << 16, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    // Xlib hands each value over in a long, sign-extended.
    const long* longs = reinterpret_cast<long*>(data);
    // Where long has 64 bits, 0xFFFFFFFF arrives as 0xFFFFFFFFFFFFFFFF; the mask gives back
    // 0xFFFFFFFF.
    for (unsigned long i = 0; i < count; ++i) out.push_back(static_cast<unsigned long>(longs[i]) & 0xFFFFFFFFul);
  }
  if (data) XFree(data);
  return out;
}

std::vector<std::uint32_t> Probe::pixels(unsigned long window, int x, int y, int width, int height) {
  std::vector<std::uint32_t> out;
  XImage* image = XGetImage(as(x_), window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return out;
  // The upper bits of a pixel are replaced by full alpha, so a frame's 0x808080 comes out as
  // 0xFF808080.
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) out.push_back(0xFF000000u | std::uint32_t(XGetPixel(image, i, j) & 0xFFFFFF));
  XDestroyImage(image);
  return out;
}

unsigned long Probe::cover(int x, int y, int width, int height) {
  XSetWindowAttributes attributes = {};
  // Override-redirect keeps a window manager from intercepting the map, so the window appears
  // unframed at exactly this place.
  attributes.override_redirect = True;
  // The server paints the background itself, so the probe needs no event loop to draw it.
  attributes.background_pixel = 0x00FF00;
  const ::Window window = XCreateWindow(as(x_), root(), x, y, unsigned(width), unsigned(height), 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(as(x_), window);
  XSync(as(x_), False);
  return window;
}

void Probe::uncover(unsigned long window) {
  XDestroyWindow(as(x_), window);
  XSync(as(x_), False);
}

std::vector<unsigned long> Probe::pointerImageAt(int x, int y) {
  std::vector<unsigned long> out;
  int events = 0;
  int errors = 0;
  int major = 2;
  int minor = 0;
  // The XFixes version has to be negotiated on a connection before the cursor request is used.
  if (!XFixesQueryExtension(as(x_), &events, &errors) || !XFixesQueryVersion(as(x_), &major, &minor)) return out;
  // With None as source the move is unconditional, and with the root as destination x and y are
  // screen coordinates.
  XWarpPointer(as(x_), None, root(), 0, 0, 0, 0, x, y);
  XSync(as(x_), False);
  XFixesCursorImage* image = XFixesGetCursorImage(as(x_));
  if (!image) return out;
  out = {image->width, image->height};
  // The pixels are unsigned longs, one for each pixel, so a 24x24 cursor gives 2 + 576 = 578
  // entries.
  out.insert(out.end(), image->pixels, image->pixels + std::size_t(image->width) * image->height);
  XFree(image);
  return out;
}

std::vector<unsigned long> Probe::themeArrowAt(int x, int y) {
  // The window surrounds the point: for (100, 100) it spans 95 to 104 both ways, so the pointer
  // lands on it and takes its cursor. It must stay up until the image is read.
  const ::Window window = cover(x - 5, y - 5, 10, 10);
  const Cursor arrow = XcursorLibraryLoadCursor(as(x_), "left_ptr");
  XDefineCursor(as(x_), window, arrow);
  std::vector<unsigned long> out = pointerImageAt(x, y);
  uncover(window);
  XFreeCursor(as(x_), arrow);
  return out;
}

std::string Probe::hostName(unsigned long window) {
  XTextProperty machine = {};
  std::string out;
  if (XGetWMClientMachine(as(x_), window, &machine) && machine.value) {
    out.assign(reinterpret_cast<char*>(machine.value), machine.nitems);
    XFree(machine.value);
  }
  return out;
}

unsigned long Probe::transientFor(unsigned long window) {
  ::Window owner = 0;
  // Zero stands for a window without the hint.
  return XGetTransientForHint(as(x_), window, &owner) ? owner : 0;
}

bool Probe::overrideRedirect(unsigned long window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(as(x_), window, &attributes) && attributes.override_redirect;
}

bool Probe::viewable(unsigned long window) {
  XWindowAttributes attributes;
  // IsViewable also needs the ancestors mapped, so a mapped client inside an unmapped frame gives
  // false.
  return XGetWindowAttributes(as(x_), window, &attributes) && attributes.map_state == IsViewable;
}

bool Probe::hasDeleteProtocol(unsigned long window) {
  Atom* protocols = nullptr;
  int count = 0;
  bool found = false;
  if (XGetWMProtocols(as(x_), window, &protocols, &count)) {
    const Atom wanted = XInternAtom(as(x_), "WM_DELETE_WINDOW", False);
    for (int i = 0; i < count; ++i) found = found || protocols[i] == wanted;
    XFree(protocols);
  }
  return found;
}

std::vector<unsigned long> Probe::stacking() {
  ::Window rootWindow = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  std::vector<unsigned long> out;
  if (XQueryTree(as(x_), root(), &rootWindow, &parent, &children, &count) && children) {
    out.assign(children, children + count);
    XFree(children);
  }
  return out;
}

// Only the announcement is made: no redirect is selected on the root, so windows still map without
// being framed. The check window is left in place, as the property on both windows refers to it.
void Probe::pretendWindowManager() {
  ::Display* x = as(x_);
  const ::Window check = XCreateSimpleWindow(x, root(), 0, 0, 1, 1, 0, 0, 0);
  const Atom name = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  for (::Window on : {root(), check})
    XChangeProperty(x, on, name, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
  XSync(x, False);
}

void Probe::setFrameExtents(unsigned long window, long left, long right, long top, long bottom) {
  ::Display* x = as(x_);
  // Xlib takes format 32 data as an array of long even where long has 64 bits; an array of int
  // would be misread. A frame of FramingManager's sizes would be 4, 4, 20, 4.
  const long extents[] = {left, right, top, bottom};
  XChangeProperty(x, window, XInternAtom(x, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(extents), 4);
  XSync(x, False);
}

}  // namespace x11test
