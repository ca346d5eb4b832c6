// The ALSA peers of the program's sequencer output, as a developer who
// cares about timing writes them. Each step of the tune is due at an
// absolute deadline on CLOCK_MONOTONIC (clock_nanosleep with TIMER_ABSTIME,
// so no work and no late wake-up adds up), and on waking it is
//   direct   sent at once, straight to the destination;
//   queued   scheduled on a real-time queue of its own at the deadline plus
//            23 ms, the lead of the program's output, so that the kernel
//            sends it and a late wake-up moves nothing.
//   alsa_sender direct|queued TUNE DESTINATION CHANNEL
// DESTINATION as aconnect takes it (a client's number or name, ":port");
// CHANNEL (1-16) tells this sender's messages from the others' in a
// recorder they share. Status 2 on bad arguments or no destination.
#include <alsa/asoundlib.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tune_steps.h"

namespace {

constexpr std::int64_t leadNanos = 23'000'000;
constexpr std::int64_t stepNanos = std::int64_t(noteMillis) * 1'000'000;

std::int64_t monotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void sleepUntil(std::int64_t nanos) {
  const timespec at{time_t(nanos / 1'000'000'000), long(nanos % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

struct Sender {
  snd_seq_t* seq = nullptr;
  int port = -1;
  int queue = -1;              // -1: direct
  std::int64_t queueStart = 0;  // the queue's zero on CLOCK_MONOTONIC
  snd_midi_event_t* encoder = nullptr;
};

bool open(Sender& s, const char* destination, bool queued) {
  if (snd_seq_open(&s.seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
    std::fprintf(stderr, "alsa_sender: no ALSA sequencer\n");
    return false;
  }
  snd_seq_set_client_name(s.seq, queued ? "native queued" : "native direct");
  s.port = snd_seq_create_simple_port(s.seq, "output", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  snd_seq_addr_t to{};
  if (s.port < 0 || snd_midi_event_new(16, &s.encoder) < 0 || snd_seq_parse_address(s.seq, &to, destination) < 0 ||
      snd_seq_connect_to(s.seq, s.port, to.client, to.port) < 0) {
    std::fprintf(stderr, "alsa_sender: cannot connect to %s\n", destination);
    return false;
  }
  if (!queued) return true;
  s.queue = snd_seq_alloc_named_queue(s.seq, "native queued");
  if (s.queue < 0) {
    std::fprintf(stderr, "alsa_sender: no queue to be had\n");
    return false;
  }
  snd_seq_start_queue(s.seq, s.queue, nullptr);
  snd_seq_drain_output(s.seq);
  snd_seq_queue_status_t* status;
  snd_seq_queue_status_alloca(&status);
  snd_seq_get_queue_status(s.seq, s.queue, status);
  const snd_seq_real_time_t* now = snd_seq_queue_status_get_real_time(status);
  s.queueStart = monotonicNanos() - (std::int64_t(now->tv_sec) * 1'000'000'000 + now->tv_nsec);
  return true;
}

// The message on the given channel, due at dueNanos on CLOCK_MONOTONIC
// (when queued). The write blocks when the kernel's pool is full, so that
// nothing is lost.
void send(Sender& s, const Message& m, int channel, std::int64_t dueNanos) {
  std::uint8_t bytes[3] = {m.bytes[0], m.bytes[1], m.bytes[2]};
  bytes[0] = std::uint8_t(bytes[0] | (channel - 1));
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  snd_midi_event_reset_encode(s.encoder);
  if (snd_midi_event_encode(s.encoder, bytes, m.count, &event) != m.count || event.type == SND_SEQ_EVENT_NONE)
    return;
  snd_seq_ev_set_source(&event, std::uint8_t(s.port));
  snd_seq_ev_set_subs(&event);
  if (s.queue < 0) {
    snd_seq_ev_set_direct(&event);
  } else {
    const std::int64_t at = dueNanos - s.queueStart;
    const snd_seq_real_time_t due{unsigned(at / 1'000'000'000), unsigned(at % 1'000'000'000)};
    snd_seq_ev_schedule_real(&event, std::uint8_t(s.queue), 0, &due);
  }
  snd_seq_event_output_direct(s.seq, &event);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 5 ? argv[1] : "";
  const int channel = argc == 5 ? std::atoi(argv[4]) : 0;
  if ((mode != "direct" && mode != "queued") || channel < 1 || channel > 16) {
    std::fprintf(stderr, "usage: alsa_sender direct|queued TUNE DESTINATION CHANNEL (1-16)\n");
    return 2;
  }
  const std::vector<Step> steps = tuneSteps(argv[2]);
  if (steps.empty()) {
    std::fprintf(stderr, "alsa_sender: no note in %s\n", argv[2]);
    return 2;
  }
  const bool queued = mode == "queued";
  Sender s;
  if (!open(s, argv[3], queued)) return 2;
  const std::int64_t start = monotonicNanos();
  std::int64_t deadline = start;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    deadline = start + std::int64_t(i) * stepNanos;
    sleepUntil(deadline);
    for (const Message& m : steps[i]) send(s, m, channel, deadline + leadNanos);
  }
  // Closing frees the queue and what it still holds: the last step first.
  if (queued) sleepUntil(deadline + leadNanos + 50'000'000);
  snd_midi_event_free(s.encoder);
  snd_seq_close(s.seq);
  return 0;
}
