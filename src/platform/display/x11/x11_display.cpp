#include "platform/display/x11/x11_display_impl.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/end_signals.h"
#include "platform/display/x11/x11_display.h"
#include "platform/display/x11/x11_keys.h"

namespace display {
namespace {

// Errors come late and name requests long gone, such as one on a window
// the server has destroyed meanwhile; a call that fails shows it in its
// own result.
int ignoreProtocolError(::Display*, XErrorEvent*) { return 0; }

// The loss is reported as an event; Xlib must neither print nor exit.
int quietIoError(::Display*) { return 0; }
void onConnectionLost(::Display*, void* self) { static_cast<X11Display*>(self)->markLost(); }

unsigned modifiersOf(unsigned state) {
  unsigned modifiers = 0;
  if (state & ShiftMask) modifiers |= ModShift;
  if (state & ControlMask) modifiers |= ModControl;
  if (state & Mod1Mask) modifiers |= ModAlt;
  return modifiers;
}

int readScale(::Display* connection) {
  std::string warning;
  const int scale = desktopScale(std::getenv("TONEBELL_SCALE"), std::getenv("GDK_SCALE"),
                                 XGetDefault(connection, "Xft", "dpi"), warning);
  if (!warning.empty()) std::fprintf(stderr, "tonebell: %s\n", warning.c_str());
  return scale;
}


unsigned long scale(unsigned component, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return (component * top / 255) << shift;
}

unsigned unscale(unsigned long value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return unsigned(((value & mask) >> shift) * 255 / top);
}

}  // namespace

unsigned long PixelFormat::fromRgb(unsigned red, unsigned green, unsigned blue) const {
  return scale(red, redMask) | scale(green, greenMask) | scale(blue, blueMask);
}

Pixel PixelFormat::toArgb(unsigned long value) const {
  return 0xFF000000u | (unscale(value, redMask) << 16) | (unscale(value, greenMask) << 8) |
         unscale(value, blueMask);
}

std::int64_t monotonicMicros() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

std::int64_t monotonicMillis() { return monotonicMicros() / 1000; }

std::unique_ptr<Display> openX11Display(std::string& error) { return X11Display::open(error); }

std::unique_ptr<X11Display> X11Display::open(std::string& error) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    error = "no X display: DISPLAY is not set";
    return nullptr;
  }
  ::Display* connection = XOpenDisplay(nullptr);
  if (!connection) {
    error = std::string("cannot open the X display \"") + name + "\"";
    return nullptr;
  }
  std::unique_ptr<X11Display> self(new X11Display(connection));
  if (!self->setUp(error)) return nullptr;
  return self;
}

X11Display::X11Display(::Display* connection) : x_(connection) {}

bool X11Display::setUp(std::string& error) {
  XSetErrorHandler(ignoreProtocolError);
  XSetIOErrorHandler(quietIoError);
  XSetIOErrorExitHandler(x_, onConnectionLost, this);
  // A write to a dead server must end as DisplayLost, not kill us.
  struct sigaction current = {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
    signal(SIGPIPE, SIG_IGN);

  timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (timer_ < 0) {
    error = "no timer for the waits";
    return false;
  }

  screen_ = DefaultScreen(x_);
  root_ = RootWindow(x_, screen_);
  visual_ = DefaultVisual(x_, screen_);
  colormap_ = DefaultColormap(x_, screen_);
  depth_ = DefaultDepth(x_, screen_);
  screenWidth_ = DisplayWidth(x_, screen_);
  screenHeight_ = DisplayHeight(x_, screen_);
  if (visual_->c_class != TrueColor) {
    error = "the X screen has no TrueColor visual";
    return false;
  }
  format_ = {visual_->red_mask, visual_->green_mask, visual_->blue_mask};

  // Render's hook must outlive Xft's when the connection closes: Xft frees
  // its cached fonts through Render then, and a Render record made after
  // Render's own hook ran would outlive the connection and poison the next.
  int renderEvents = 0;
  int renderErrors = 0;
  if (!XRenderQueryExtension(x_, &renderEvents, &renderErrors)) {
    error = "the X server lacks the RENDER extension";
    return false;
  }

  XGCValues values = {};
  values.graphics_exposures = False;  // what a copy cannot fill stays background, unreported
  gc_ = XCreateGC(x_, root_, GCGraphicsExposures, &values);
  scale_.factor = readScale(x_);
  if (!font_.open(x_, screen_, scale_.factor, error)) return false;
  arrow_ = arrowCursor();

  char* names[] = {const_cast<char*>("WM_PROTOCOLS"),
                   const_cast<char*>("WM_DELETE_WINDOW"),
                   const_cast<char*>("UTF8_STRING"),
                   const_cast<char*>("_NET_WM_NAME"),
                   const_cast<char*>("_NET_WM_ICON"),
                   const_cast<char*>("_NET_WM_PID"),
                   const_cast<char*>("_NET_FRAME_EXTENTS"),
                   const_cast<char*>("_NET_REQUEST_FRAME_EXTENTS"),
                   const_cast<char*>("_NET_SUPPORTING_WM_CHECK")};
  Atom atoms[std::size(names)];
  XInternAtoms(x_, names, int(std::size(names)), False, atoms);
  atoms_ = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7], atoms[8]};

  // A held key repeats as presses only, as on our desktop.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(x_, True, &detectable);
  noteKeyCodes();
  selectScreenInput();
  return !lost_;
}

X11Display::~X11Display() {
  for (auto& [id, state] : windows_) freeStore(state);
  if (arrow_) XFreeCursor(x_, arrow_);
  if (hidden_) XFreeCursor(x_, hidden_);
  font_.close();
  if (gc_) XFreeGC(x_, gc_);
  XCloseDisplay(x_);
  if (timer_ >= 0) close(timer_);
}

void X11Display::noteKeyCodes() {
  pauseKeys_.clear();
  controlKeys_.clear();
  for (KeySym keysym : {XK_Pause, XK_Break})
    if (KeyCode code = XKeysymToKeycode(x_, keysym)) pauseKeys_.push_back(code);
  for (KeySym keysym : {XK_Control_L, XK_Control_R})
    if (KeyCode code = XKeysymToKeycode(x_, keysym)) controlKeys_.push_back(code);
}

X11Display::WindowState* X11Display::find(NativeWindow window) {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

bool X11Display::nextEvent(Event& event) {
  if (queue_.empty()) {
    if (platform::takeEndSignal()) queue_.push_back(eventOf(EventKind::EndSession, 0));
    while (queue_.empty() && !lost_ && eventsWaiting()) {
      XEvent raw;
      XNextEvent(x_, &raw);
      pointer_.reset();
      translate(raw);
    }
    if (queue_.empty() && lost_ && !lostReported_) {
      lostReported_ = true;
      queue_.push_back(eventOf(EventKind::DisplayLost, 0));
    }
  }
  if (queue_.empty()) return false;
  event = queue_.front();
  queue_.pop_front();
  return true;
}

// A pump runs a dozen times a note (each key-state and message check), and
// each read of an empty socket is a system call: one that found nothing is
// not repeated within a millisecond. The wait's poll sees what came since,
// and a wake-up by the socket lets the next pump read at once.
bool X11Display::eventsWaiting() {
  constexpr std::int64_t quietMicros = 1000;
  if (XQLength(x_) > 0) return true;  // the queue read so far, without the lock
  const std::int64_t now = monotonicMicros();
  if (now - emptyReadAt_ < quietMicros) return false;
  if (XPending(x_) > 0) return true;
  emptyReadAt_ = now;
  return false;
}

// The deadline is a timer set to the moment itself: a poll's own timeout
// would count from when it was worked out, after a flush that may hand the
// processor to the X server, and the system adds a slack of a thousandth
// of it (165 us for a note). It is set again only for another moment: a
// wait that input ended early waits again for the same one.
void X11Display::waitForEvent(std::optional<std::uint64_t> until) {
  pointer_.reset();
  if (!queue_.empty()) return;
  if (lost_ && !lostReported_) return;
  flush();
  // What Xlib read, the flush's read included, is not on the socket for the
  // poll to see; its count is read without the lock, as eventsWaiting does.
  if (!lost_ && XQLength(x_) > 0) return;
  pollfd fds[3];
  nfds_t count = 0;
  if (!lost_) fds[count++] = {ConnectionNumber(x_), POLLIN, 0};
  const int signalFd = platform::endSignalFd();
  const nfds_t signalAt = count;
  if (signalFd >= 0) fds[count++] = {signalFd, POLLIN, 0};
  if (until) {
    const std::uint64_t at = platform::monotonicMicrosOf(*until);
    if (at != timerAt_) {
      const itimerspec ring = {{0, 0}, {time_t(at / 1'000'000), long(at % 1'000'000) * 1000}};
      timerfd_settime(timer_, TFD_TIMER_ABSTIME, &ring, nullptr);
      timerAt_ = at;
    }
    fds[count++] = {timer_, POLLIN, 0};
  }
  const int ready = ppoll(fds, count, nullptr, nullptr);
  // Woken by anything else, the poll saw the socket empty up to now.
  const bool socketQuiet = ready > 0 && !lost_ && !(fds[0].revents & POLLIN);
  emptyReadAt_ = socketQuiet ? monotonicMicros() : kNeverRead;
  if (ready > 0 && signalFd >= 0 && (fds[signalAt].revents & POLLIN)) platform::clearEndSignalWake();
}

bool X11Display::await(int milliseconds, const Judge& judge) {
  const std::int64_t deadline = monotonicMillis() + milliseconds;
  for (;;) {
    while (!lost_ && XPending(x_) > 0) {
      XEvent raw;
      XNextEvent(x_, &raw);
      const Verdict verdict = judge(raw);
      if (verdict == Verdict::Done) return true;
      if (verdict != Verdict::Drop) translate(raw);
      if (verdict == Verdict::Last) return true;
    }
    const std::int64_t left = deadline - monotonicMillis();
    if (lost_ || left <= 0) return false;
    pollfd fd = {ConnectionNumber(x_), POLLIN, 0};
    poll(&fd, 1, int(left));
  }
}

void X11Display::translate(XEvent& raw) {
  if (raw.type == GenericEvent) return translateScreenInput(raw.xcookie);
  if (raw.type == MappingNotify) return noteMapping(raw.xmapping);
  // Events come in the order of the requests that made them: the pop-ups
  // gone before this event's request uncover nothing more.
  std::erase_if(uncovered_, [&](const Uncovered& u) { return u.serial < raw.xany.serial; });
  const NativeWindow id = NativeWindow(raw.xany.window);
  WindowState* state = find(id);
  if (!state) return;
  switch (raw.type) {
    case Expose: translateExpose(id, raw.xexpose); break;
    case ConfigureNotify: noteConfigure(id, *state, raw.xconfigure); break;
    case UnmapNotify: noteUnmapped(id, *state); break;
    case MapNotify: noteMapped(id, *state); break;
    case ReparentNotify: noteReparent(id, *state, raw.xreparent); break;
    case KeyPress:
    case KeyRelease: translateKeyEvent(raw.xkey, raw.type == KeyPress); break;
    case ButtonPress:
    case ButtonRelease: translateButton(id, raw.xbutton); break;
    case MotionNotify: translateMotion(id, raw.xmotion); break;
    case ClientMessage: translateClientMessage(id, raw.xclient); break;
    case PropertyNotify: noteProperty(id, *state, raw.xproperty); break;
  }
}

void X11Display::noteMapping(XMappingEvent& mapping) {
  XRefreshKeyboardMapping(&mapping);
  if (mapping.request == MappingKeyboard) noteKeyCodes();
  if (mapping.request == MappingPointer) noteButtonMapping();
}

void X11Display::translateExpose(NativeWindow window, const XExposeEvent& expose) {
  if (restoreExposed(expose)) return;
  queue_.push_back(eventOf(kExposeEvent, window));
  queue_.back().rect = scale_.covering({expose.x, expose.y, expose.width, expose.height});
}

void X11Display::translateButton(NativeWindow window, const XButtonEvent& b) {
  // Buttons 4 and up are the wheels, which scroll and press nothing.
  if (b.button < Button1 || b.button > Button3) return;
  translatePointer(window, b.type == ButtonPress ? EventKind::ButtonDown : EventKind::ButtonUp, b.x, b.y,
                   b.x_root, b.y_root, b.state, Button(b.button));
}

void X11Display::translateMotion(NativeWindow window, const XMotionEvent& m) {
  translatePointer(window, EventKind::PointerMove, m.x, m.y, m.x_root, m.y_root, m.state, Button{});
}

void X11Display::translateClientMessage(NativeWindow window, const XClientMessageEvent& message) {
  if (message.message_type == atoms_.wmProtocols && message.format == 32 &&
      Atom(message.data.l[0]) == atoms_.wmDeleteWindow)
    queue_.push_back(eventOf(EventKind::CloseRequest, window));
}

void X11Display::translateKeyEvent(XKeyEvent& key, bool down) {
  char text[16];
  KeySym typed = NoSymbol;
  const int length = XLookupString(&key, text, sizeof text, &typed, nullptr);
  const KeyMeaning meaning = translateKey(typed, XLookupKeysym(&key, 0), XLookupKeysym(&key, 1),
                                          std::string_view(text, std::size_t(std::max(length, 0))));
  Event event = eventOf(down ? EventKind::KeyDown : EventKind::KeyUp, NativeWindow(key.window));
  placePointer(event, key.x, key.y, key.x_root, key.y_root);
  event.modifiers = modifiersOf(key.state);
  event.virtualKey = meaning.virtualKey;
  event.character = down ? meaning.character : -1;
  event.scanCode = int((key.keycode - 8) & 0xFF);
  queue_.push_back(event);
}

// In our units the pointer lies where its window's drawing lies: the
// window's corner plus the place in the window, each divided.
void X11Display::placePointer(Event& event, int x, int y, int rootX, int rootY) const {
  event.x = scale_.down(x);
  event.y = scale_.down(y);
  event.rootX = scale_.down(rootX - x) + event.x;
  event.rootY = scale_.down(rootY - y) + event.y;
}

void X11Display::translatePointer(NativeWindow window, EventKind kind, int x, int y, int rootX, int rootY,
                                  unsigned state, Button button) {
  Event event = eventOf(kind, window);
  placePointer(event, x, y, rootX, rootY);
  event.button = button;
  event.modifiers = modifiersOf(state);
  queue_.push_back(event);
}

PointerState X11Display::queryPointer() {
  const std::int64_t now = monotonicMillis();
  if (pointer_ && now - pointerAskedAt_ <= 1 && NextRequest(x_) == pointerRequest_) return *pointer_;
  PointerState pointer;
  if (lost_) return pointer;
  ::Window root = 0;
  ::Window child = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
  if (!XQueryPointer(x_, root_, &root, &child, &pointer.rootX, &pointer.rootY, &windowX, &windowY, &mask))
    return pointer;
  pointer.rootX = scale_.down(pointer.rootX);
  pointer.rootY = scale_.down(pointer.rootY);
  pointer.left = mask & Button1Mask;
  pointer.middle = mask & Button2Mask;
  pointer.right = mask & Button3Mask;
  pointer_ = pointer;
  pointerAskedAt_ = now;
  pointerRequest_ = NextRequest(x_);
  return pointer;
}

bool X11Display::breakKeyDown() {
  if (lost_) return false;
  char keys[32] = {};
  XQueryKeymap(x_, keys);
  const auto down = [&](KeyCode code) { return (keys[code / 8] >> (code % 8)) & 1; };
  bool pause = false;
  bool control = false;
  for (KeyCode code : pauseKeys_) pause = pause || down(code);
  for (KeyCode code : controlKeys_) control = control || down(code);
  return pause && control;
}

}  // namespace display
