/*
 * Opens a JACK client whose callback only flags that a cycle has run, and converts times to frame
 * numbers by scaling within the current cycle. The opener polls that flag before handing the
 * client over, and the caller then owns it.
 */
#include "clock_client.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

std::atomic<bool> cycled{false};

int process(jack_nframes_t, void*) {
  cycled.store(true);
  return 0;
}

}  // namespace

jack_client_t* openClockClient(const char* name) {
  jack_client_t* client = jack_client_open(name, JackNoStartServer, nullptr);
  if (!client) {
    std::fprintf(stderr, "%s: no JACK server\n", name);
    return nullptr;
  }
  if (jack_set_process_callback(client, process, nullptr) != 0 || jack_activate(client) != 0) {
    std::fprintf(stderr, "%s: could not activate\n", name);
    jack_client_close(client);
    return nullptr;
  }
  // At most 200 waits of 10 ms, the 2 s of the message below.
  for (int i = 0; i < 200 && !cycled.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!cycled.load()) {
    std::fprintf(stderr, "%s: no cycle within 2 s\n", name);
    jack_client_close(client);
    return nullptr;
  }
  return client;
}

bool framesFromCycleStart(jack_client_t* client, jack_time_t moment, jack_nframes_t& startFrame,
                          std::int64_t& ahead) {
  jack_time_t start = 0, next = 0;
  float periodMicros = 0;
  if (jack_get_cycle_times(client, &startFrame, &start, &next, &periodMicros) != 0 || next <= start) return false;
  // Negative for a moment before the cycle: with 480 frames in 10000 microseconds, 2500 early
  // gives -120.
  ahead = std::int64_t(std::floor((double(moment) - double(start)) * jack_get_buffer_size(client) / double(next - start)));
  return true;
}

jack_nframes_t frameAt(jack_client_t* client, jack_time_t moment) {
  jack_nframes_t startFrame = 0;
  std::int64_t ahead = 0;
  if (!framesFromCycleStart(client, moment, startFrame, ahead)) return jack_time_to_frames(client, moment);
  // A negative count wraps in the cast, and the unsigned sum wraps back to the earlier frame.
  return startFrame + jack_nframes_t(ahead);
}
