// The program's echo with nothing else: at each note's deadline the
// note's character drawn with Xft (sans-serif bold, 16 pixels) over its
// background into a pixmap, copied to the window and flushed, then a
// sleep on a timer set to the next deadline (CLOCK_MONOTONIC, absolute)
// beside the X socket, as the program draws and sleeps. No MIDI, no event
// pump: what ours' main thread costs beyond it is the program's own work.
//   lean_echo TUNE   (on $DISPLAY; plays the tune's characters once)
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/timerfd.h>

#include <cstdio>
#include <string>

#include "tune_steps.h"

namespace {

constexpr int kColumns = 31, kAdvance = 10, kWidth = 320, kHeight = 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lean_echo TUNE\n");
    return 2;
  }
  const std::string text = tuneText(argv[1]);
  Display* x = XOpenDisplay(nullptr);
  if (text.empty() || !x) {
    std::fprintf(stderr, "lean_echo: no note in %s, or no X display\n", argv[1]);
    return 2;
  }
  const int screen = DefaultScreen(x);
  XftFont* font = XftFontOpen(x, screen, XFT_FAMILY, XftTypeString, "sans-serif", XFT_WEIGHT, XftTypeInteger,
                              XFT_WEIGHT_BOLD, XFT_PIXEL_SIZE, XftTypeDouble, 16.0, nullptr);
  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (!font || timer < 0) {
    std::fprintf(stderr, "lean_echo: no sans-serif font, or no timer\n");
    return 2;
  }
  // Above the echo floor's window, never managed or focused: the keys
  // typed into the program stay the program's.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(x, screen);
  const Window window = XCreateWindow(x, RootWindow(x, screen), DisplayWidth(x, screen) - kWidth,
                                      DisplayHeight(x, screen) - 2 * kHeight, kWidth, kHeight, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  const Pixmap store = XCreatePixmap(x, window, kWidth, kHeight, unsigned(DefaultDepth(x, screen)));
  XGCValues values{};
  values.graphics_exposures = False;  // as ours: a copy reports nothing back
  const GC gc = XCreateGC(x, window, GCGraphicsExposures, &values);
  XSetForeground(x, gc, WhitePixel(x, screen));
  XFillRectangle(x, store, gc, 0, 0, kWidth, kHeight);
  XftDraw* draw = XftDrawCreate(x, store, DefaultVisual(x, screen), DefaultColormap(x, screen));
  XftColor black{};
  black.pixel = BlackPixel(x, screen);
  black.color = {0, 0, 0, 0xFFFF};
  XMapWindow(x, window);
  XSync(x, False);
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = int(i % kColumns) * kAdvance;
    XFillRectangle(x, store, gc, left, 0, kAdvance, kHeight);
    const XftGlyphSpec glyph{XftCharIndex(x, font, static_cast<unsigned char>(text[i])), short(left),
                             short(font->ascent)};
    XftDrawGlyphSpec(draw, &black, font, &glyph, 1);
    XCopyArea(x, store, window, gc, left, 0, kAdvance, kHeight, left, 0);
    XFlush(x);
    addMillis(deadline, noteMillis);
    const itimerspec ring{{0, 0}, deadline};
    timerfd_settime(timer, TFD_TIMER_ABSTIME, &ring, nullptr);
    // The window asks for no events, but every client gets some (a
    // keyboard's mapping): read, they leave the socket quiet again. The
    // next re-arm clears the timer, as ours' does.
    pollfd fds[2] = {{ConnectionNumber(x), POLLIN, 0}, {timer, POLLIN, 0}};
    while (ppoll(fds, 2, nullptr, nullptr) >= 0 && !(fds[1].revents & POLLIN))
      while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
      }
  }
  XftDrawDestroy(draw);
  XftFontClose(x, font);
  XCloseDisplay(x);
  return 0;
}
