// The least a program that shows each note's character as it plays must
// do on its main thread: wake at the note's deadline (CLOCK_MONOTONIC,
// absolute), draw one character into its window and flush it to the X
// server, which that write wakes. No MIDI: its main-thread CPU a note is
// the floor the program's echo is measured against.
//   echo_floor TUNE   (on $DISPLAY; plays the tune's characters once)
#include <X11/Xlib.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tune_steps.h"

namespace {

constexpr int kColumns = 31;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: echo_floor TUNE\n");
    return 2;
  }
  const std::string text = tuneText(argv[1]);
  Display* x = XOpenDisplay(nullptr);
  if (text.empty() || !x) {
    std::fprintf(stderr, "echo_floor: no note in %s, or no X display\n", argv[1]);
    return 2;
  }
  // Beside the program's window, never managed or focused: the keys typed
  // into the program stay the program's.
  const int screen = DefaultScreen(x);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(x, screen);
  const Window window = XCreateWindow(x, RootWindow(x, screen), DisplayWidth(x, screen) - 320,
                                      DisplayHeight(x, screen) - 20, 320, 20, 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapWindow(x, window);
  const GC gc = XCreateGC(x, window, 0, nullptr);
  XSync(x, False);
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  for (std::size_t i = 0; i < text.size(); ++i) {
    XDrawImageString(x, window, gc, 4 + int(i % kColumns) * 10, 15, &text[i], 1);
    XFlush(x);
    addMillis(deadline, noteMillis);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
  }
  XCloseDisplay(x);
  return 0;
}
