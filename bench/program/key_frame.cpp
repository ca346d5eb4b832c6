// Types one key through the XTest extension, as xdotool does, and prints the
// JACK frame at which its press went to the X server, and that moment's
// microseconds on JACK's own clock (jack_get_time) and on CLOCK_MONOTONIC,
// read right before the press: a note-on's frame at a recorder and the key
// lie on one clock, and a moment on CLOCK_MONOTONIC is carried onto it (JACK's
// clock may be another of the kernel's clocks: jackd's here is a third of a
// second away).
//   key_frame KEYSYM   (as xdotool names keys: l, Escape, ...)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <jack/jack.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <thread>

#include "clock_client.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: key_frame KEYSYM\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "key_frame: no display\n");
    return 1;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  const KeySym keysym = XStringToKeysym(argv[1]);
  const KeyCode key = keysym == NoSymbol ? 0 : XKeysymToKeycode(x, keysym);
  if (!XTestQueryExtension(x, &event, &error, &major, &minor) || key == 0) {
    std::fprintf(stderr, "key_frame: cannot type %s\n", argv[1]);
    return 1;
  }
  jack_client_t* clock = openClockClient("key-clock");
  if (!clock) return 1;
  XSync(x, False);
  const jack_time_t pressed = jack_get_time();
  timespec monotonic{};
  clock_gettime(CLOCK_MONOTONIC, &monotonic);
  XTestFakeKeyEvent(x, key, True, CurrentTime);
  XFlush(x);
  const jack_nframes_t frame = frameAt(clock, pressed);
  std::this_thread::sleep_for(std::chrono::milliseconds(12));  // xdotool's pause between press and release
  XTestFakeKeyEvent(x, key, False, CurrentTime);
  XSync(x, False);
  const unsigned long long monotonicMicros = static_cast<unsigned long long>(monotonic.tv_sec) * 1000000u +
                                             static_cast<unsigned long long>(monotonic.tv_nsec) / 1000u;
  std::printf("%u %llu %llu\n", frame, static_cast<unsigned long long>(pressed), monotonicMicros);
  jack_client_close(clock);
  XCloseDisplay(x);
  return 0;
}
