/*
 * Takes over window management of a screen on its own connection, then puts each client that asks
 * to be mapped inside a larger frame window and keeps the two sizes in step. The constructor
 * claims and announces itself before it returns; when the claim is refused, running_ stays false
 * and no thread starts. Once the thread runs, it alone uses the connection, until the destructor
 * has set stop_ and joined it.
 */
#include "x_framing_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <map>

namespace x11test {
namespace {

::Display* as(void* x) { return static_cast<::Display*>(x); }

// An Xlib error handler receives no user data, so it reports to the constructor through this
// variable.
bool refused = false;
int noteRefusal(::Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

}  // namespace

FramingManager::FramingManager(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
  if (!x_) return;
  ::Display* x = as(x_);
  const ::Window root = DefaultRootWindow(x);
  refused = false;
  XErrorHandler previous = XSetErrorHandler(noteRefusal);
  XSelectInput(x, root, SubstructureRedirectMask | SubstructureNotifyMask);
  // XSelectInput gets no reply. The round trip brings in the BadAccess that a second manager earns
  // while noteRefusal is still installed.
  XSync(x, False);
  XSetErrorHandler(previous);
  if (refused) return;
  const ::Window check = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom name = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  for (::Window on : {root, check})
    XChangeProperty(x, on, name, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
  XSync(x, False);
  running_ = true;
  thread_ = std::thread([this] { run(); });
}

FramingManager::~FramingManager() {
  stop_ = true;
  // The join comes first because run() uses the connection until it returns.
  if (thread_.joinable()) thread_.join();
  if (x_) XCloseDisplay(as(x_));
}

void FramingManager::run() {
  ::Display* x = as(x_);
  const ::Window root = DefaultRootWindow(x);
  std::map<::Window, ::Window> frames;  // client to frame
  while (!stop_) {
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      if (event.type == MapRequest) {
        const ::Window client = event.xmaprequest.window;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x, client, &attributes)) continue;
        // North-west gravity: the frame's corner where the window asked to be.
        const ::Window frame =
            XCreateSimpleWindow(x, root, attributes.x, attributes.y, unsigned(attributes.width + 2 * kSide),
                                unsigned(attributes.height + kCaption + kSide), 0, 0, 0x808080);
        // After the reparenting, the client's parent is the frame, so the root's redirect no
        // longer catches its requests; the frame needs its own.
        XSelectInput(x, frame, SubstructureRedirectMask | SubstructureNotifyMask);
        // A 200x100 client sits at (4, 20) in a 208x124 frame.
        XReparentWindow(x, client, frame, kSide, kCaption);
        XMapWindow(x, client);
        XMapWindow(x, frame);
        frames[client] = frame;
      } else if (event.type == ConfigureRequest) {
        const XConfigureRequestEvent& r = event.xconfigurerequest;
        const auto framed = frames.find(r.window);
        if (framed == frames.end()) {
          XWindowChanges changes = {r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
          XConfigureWindow(x, r.window, unsigned(r.value_mask), &changes);
        } else if (r.value_mask & (CWWidth | CWHeight)) {
          // The event carries the current value of a dimension that was not requested, so both can
          // be used. A framed client's request to move or restack alone changes nothing.
          XResizeWindow(x, framed->second, unsigned(r.width + 2 * kSide), unsigned(r.height + kCaption + kSide));
          XResizeWindow(x, r.window, unsigned(r.width), unsigned(r.height));
        }
      }
      XFlush(x);
    }
    pollfd fd = {ConnectionNumber(x), POLLIN, 0};
    // XPending has emptied Xlib's own queue, which poll cannot see. The 20 ms limit lets the loop
    // notice stop_ on a silent connection.
    poll(&fd, 1, 20);
  }
}

}  // namespace x11test
