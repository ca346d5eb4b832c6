// The peer, as a developer who cares about timing writes it: each step is
// due at an absolute deadline on CLOCK_MONOTONIC (clock_nanosleep with
// TIMER_ABSTIME, so no work and no late wake-up adds up), and its messages
// are stamped one period after the frame time read on waking: the cycle
// under way may have been processed already, the next has not.
// With "lead", the client "lead" stamps them as the program does: at the
// step's deadline plus one period and 2 ms on JACK's clock, placed in the
// cycle that holds that moment by the cycle's own times, so that neither a
// late wake-up nor the load moves a note.
// Prints "start MICROS": the first step's moment on JACK's clock
// (jack_get_time), from which step k is due k x 165 ms later. Given PHASE, a
// moment on JACK's clock (the program's first deadline), the first step is due a
// whole number of steps after it, the first at least 20 ms away: its notes
// then meet the server's late cycles where the program's meet them.
//   native_sender TUNE DESTINATION [lead [PHASE]]   (a JACK MIDI input port, client:port)
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "clock_client.h"
#include "jack_sender.h"
#include "tune_steps.h"

namespace {

// Due at a frame, or with lead at microseconds on JACK's clock.
struct Stamped {
  std::uint64_t due;
  Message message;
};

struct Native {
  SenderClient jack;
  jack_ringbuffer_t* queue = nullptr;
  bool lead = false;
};

// The frames from the cycle's start to the event's moment.
std::int64_t framesAhead(const Native& self, const Stamped& event) {
  if (!self.lead) return std::int32_t(jack_nframes_t(event.due) - jack_last_frame_time(self.jack.client));
  jack_nframes_t startFrame = 0;
  std::int64_t ahead = 0;
  return framesFromCycleStart(self.jack.client, event.due, startFrame, ahead) ? ahead : 0;
}

// Every event due before the cycle's end, at its frame; a late one first
// thing. Events never pass each other.
int process(jack_nframes_t frames, void* arg) {
  auto* self = static_cast<Native*>(arg);
  void* buffer = jack_port_get_buffer(self->jack.port, frames);
  jack_midi_clear_buffer(buffer);
  jack_nframes_t last = 0;
  Stamped event{};
  while (jack_ringbuffer_peek(self->queue, reinterpret_cast<char*>(&event), sizeof event) == sizeof event) {
    const std::int64_t ahead = framesAhead(*self, event);
    if (ahead >= std::int64_t(frames)) break;
    const jack_nframes_t offset = std::max(last, jack_nframes_t(std::max<std::int64_t>(ahead, 0)));
    if (jack_midi_event_write(buffer, offset, event.message.bytes, event.message.count) != 0) break;
    jack_ringbuffer_read_advance(self->queue, sizeof event);
    last = offset;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool lead = argc >= 4 && argc <= 5 && std::strcmp(argv[3], "lead") == 0;
  char* phaseEnd = nullptr;
  const unsigned long long phase = argc == 5 ? std::strtoull(argv[4], &phaseEnd, 10) : 0;
  if ((argc != 3 && !lead) || (argc == 5 && (phaseEnd == argv[4] || *phaseEnd != '\0'))) {
    std::fprintf(stderr, "usage: native_sender TUNE DESTINATION [lead [PHASE]]\n");
    return 2;
  }
  const std::vector<Step> steps = tuneSteps(argv[1]);
  if (steps.empty()) {
    std::fprintf(stderr, "native_sender: no note in %s\n", argv[1]);
    return 2;
  }
  Native native;
  native.lead = lead;
  native.queue = jack_ringbuffer_create(4096 * sizeof(Stamped));
  if (!native.queue || !openSender(native.jack, lead ? "lead" : "native", argv[2], process, &native)) return 1;
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  const jack_time_t now = jack_get_time();
  jack_time_t start = now;
  if (phase != 0) {
    constexpr jack_time_t step = noteMillis * 1000, away = 20'000;
    const jack_time_t passed = now + away > phase ? (now + away - phase + step - 1) / step : 0;
    start = phase + passed * step;
    // JACK's clock and CLOCK_MONOTONIC differ by at most the reading's microseconds.
    addMicros(deadline, (long long)(start - now));
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
  }
  std::printf("start %llu\n", static_cast<unsigned long long>(start));
  std::fflush(stdout);
  // The program's margin beyond the period: the time its sending thread may take.
  constexpr jack_time_t margin = 2000;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    jack_client_t* client = native.jack.client;
    const jack_nframes_t period = jack_get_buffer_size(client);
    const jack_time_t periodMicros = jack_time_t(period) * 1'000'000 / jack_get_sample_rate(client);
    const std::uint64_t due = lead ? start + jack_time_t(i) * noteMillis * 1000 + periodMicros + margin
                                   : jack_frame_time(client) + period;
    for (const Message& m : steps[i]) {
      const Stamped event{due, m};
      if (jack_ringbuffer_write_space(native.queue) >= sizeof event)
        jack_ringbuffer_write(native.queue, reinterpret_cast<const char*>(&event), sizeof event);
    }
    addMillis(deadline, noteMillis);
    if (i + 1 < steps.size()) {
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
      }
    }
  }
  while (jack_ringbuffer_read_space(native.queue) > 0) settle();
  settle();
  jack_client_close(native.jack.client);
  jack_ringbuffer_free(native.queue);
  return 0;
}
