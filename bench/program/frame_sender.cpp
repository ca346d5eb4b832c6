// The limit: the process callback itself places step k at the frame
// first + k x 165 ms (7920 frames at 48 kHz), so no thread's timing can
// move a note. Prints "start MICROS": the first step's frame on JACK's clock.
//   frame_sender TUNE DESTINATION   (a JACK MIDI input port, client:port)
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "jack_sender.h"
#include "tune_steps.h"

namespace {

struct Frames {
  SenderClient jack;
  std::vector<Step> steps;
  jack_nframes_t stepFrames = 0;
  std::atomic<bool> go{false};  // set once the connection has settled
  std::atomic<bool> started{false};
  jack_nframes_t first = 0;
  std::size_t next = 0;
  std::atomic<bool> done{false};
};

int process(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<Frames*>(arg);
  void* buffer = jack_port_get_buffer(self->jack.port, frames);
  jack_midi_clear_buffer(buffer);
  if (!self->go.load()) return 0;
  const jack_nframes_t start = jack_last_frame_time(self->jack.client);
  // Relaxed: only this callback reads it here; the release below publishes first.
  if (!self->started.load(std::memory_order_relaxed)) {
    self->first = start;
    self->started.store(true, std::memory_order_release);
  }
  while (self->next < self->steps.size()) {
    const jack_nframes_t due = self->first + jack_nframes_t(self->next) * self->stepFrames;
    const std::int32_t offset = std::int32_t(due - start);
    if (offset >= std::int32_t(frames)) break;
    for (const Message& m : self->steps[self->next])
      jack_midi_event_write(buffer, jack_nframes_t(std::max(offset, 0)), m.bytes, m.count);
    ++self->next;
  }
  if (self->next == self->steps.size()) self->done.store(true);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: frame_sender TUNE DESTINATION\n");
    return 2;
  }
  Frames frames;
  frames.steps = tuneSteps(argv[1]);
  if (frames.steps.empty()) {
    std::fprintf(stderr, "frame_sender: no note in %s\n", argv[1]);
    return 2;
  }
  if (!openSender(frames.jack, "frames", argv[2], process, &frames)) return 1;
  const double rate = jack_get_sample_rate(frames.jack.client);
  frames.stepFrames = jack_nframes_t(std::lround(rate * noteMillis / 1000.0));
  frames.go.store(true);
  // Acquire: pairs with the callback's release, for first.
  while (!frames.started.load(std::memory_order_acquire)) settle();
  std::printf("start %llu\n", static_cast<unsigned long long>(jack_frames_to_time(frames.jack.client, frames.first)));
  std::fflush(stdout);
  while (!frames.done.load()) settle();
  settle();
  jack_client_close(frames.jack.client);
  return 0;
}
