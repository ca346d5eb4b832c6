// Where JACK's frames stand against its clock now: prints the frame time
// and the microseconds of jack_get_time that it maps to. Two readings tell
// how much time late cycles of the server dropped from the frame count.
//   jack_clock
#include <jack/jack.h>

#include <cstdio>

#include "clock_client.h"

int main() {
  jack_client_t* clock = openClockClient("jack-clock");
  if (!clock) return 1;
  const jack_time_t now = jack_get_time();
  std::printf("%u %llu\n", jack_time_to_frames(clock, now), static_cast<unsigned long long>(now));
  jack_client_close(clock);
  return 0;
}
