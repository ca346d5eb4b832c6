// Where JACK's frames stand against its clock: prints the frame time and
// the microseconds of jack_get_time that it maps to. Two readings tell how
// much time late cycles of the server dropped from the frame count; with
// MILLIS, a reading every MILLIS ms until SIGTERM, a log that maps any
// moment on JACK's clock to the frame the server gave it then.
//   jack_clock [MILLIS]
#include <jack/jack.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "clock_client.h"

namespace {

volatile sig_atomic_t stopping = 0;

void stop(int) { stopping = 1; }

void print(jack_client_t* clock) {
  const jack_time_t now = jack_get_time();
  std::printf("%u %llu\n", frameAt(clock, now), static_cast<unsigned long long>(now));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int every = argc > 1 ? std::atoi(argv[1]) : 0;
  if (argc > 2 || (argc == 2 && every <= 0)) {
    std::fprintf(stderr, "usage: jack_clock [MILLIS]\n");
    return 2;
  }
  signal(SIGTERM, stop);
  jack_client_t* clock = openClockClient("jack-clock");
  if (!clock) return 1;
  print(clock);
  while (every > 0 && !stopping) {
    std::this_thread::sleep_for(std::chrono::milliseconds(every));
    print(clock);
  }
  jack_client_close(clock);
  return 0;
}
