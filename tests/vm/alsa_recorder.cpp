// A lossless recorder of ALSA sequencer events, for the tests and the
// benchmarks run in the virtual machine (aseqdump says nothing of a lost
// event).
//
//   alsa_recorder CLIENT OUTPUT_FILE
//
// Opens the sequencer client CLIENT with one port "input" that anyone may
// connect to, of a plain MIDI kind (so that auto never takes it), and
// writes to OUTPUT_FILE one line per event: the moment the kernel
// delivered it, in microseconds on CLOCK_MONOTONIC, and its bytes in
// lowercase hex ("123456 90 41 7f"). Prints "ready" on stdout once the port
// exists.
//
// Events are stamped by the kernel on a real-time queue of ours, so a slow
// reader moves no moment; should the kernel's buffer for us ever overflow,
// that is said on stderr and the exit status is 3 however the recorder
// ends. SIGTERM or SIGINT: everything received is written, status 0. Bad
// arguments, no file or no sequencer: status 2.

#include <alsa/asoundlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::int64_t monotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Reads every event waiting; false when the kernel dropped some.
bool drain(snd_seq_t* seq, snd_midi_event_t* decoder, std::int64_t queueStart, std::FILE* out) {
  bool whole = true;
  while (true) {
    snd_seq_event_t* event = nullptr;
    const int got = snd_seq_event_input(seq, &event);
    if (got == -ENOSPC) {
      whole = false;
      continue;
    }
    if (got < 0 || !event) break;
    unsigned char bytes[16];
    const long count = snd_midi_event_decode(decoder, bytes, sizeof bytes, event);
    if (count <= 0) continue;  // not MIDI: a subscription's announcement
    const std::int64_t at = queueStart + std::int64_t(event->time.time.tv_sec) * 1000000 + event->time.time.tv_nsec / 1000;
    std::fprintf(out, "%lld", static_cast<long long>(at));
    for (long i = 0; i < count; ++i) std::fprintf(out, " %02x", unsigned(bytes[i]));
    std::fputc('\n', out);
  }
  std::fflush(out);
  return whole;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: alsa_recorder CLIENT OUTPUT_FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::fprintf(stderr, "alsa_recorder: cannot write %s: %s\n", argv[2], std::strerror(errno));
    return 2;
  }
  sigset_t ends;
  sigemptyset(&ends);
  sigaddset(&ends, SIGTERM);
  sigaddset(&ends, SIGINT);
  sigprocmask(SIG_BLOCK, &ends, nullptr);
  const int endFd = signalfd(-1, &ends, SFD_CLOEXEC);

  snd_seq_t* seq = nullptr;
  // Output too: starting the queue is an event we send.
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
    std::fprintf(stderr, "alsa_recorder: no ALSA sequencer\n");
    return 2;
  }
  snd_seq_set_client_name(seq, argv[1]);
  // The largest buffer the kernel gives a client: a burst waits there.
  snd_seq_set_client_pool_input(seq, 2000);
  const int queue = snd_seq_alloc_named_queue(seq, "alsa_recorder");
  snd_seq_port_info_t* info;
  snd_seq_port_info_alloca(&info);
  snd_seq_port_info_set_name(info, "input");
  snd_seq_port_info_set_capability(info, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
  snd_seq_port_info_set_type(info, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  snd_seq_port_info_set_timestamping(info, 1);
  snd_seq_port_info_set_timestamp_real(info, 1);
  snd_seq_port_info_set_timestamp_queue(info, queue);
  snd_midi_event_t* decoder = nullptr;
  if (queue < 0 || endFd < 0 || snd_seq_create_port(seq, info) < 0 || snd_midi_event_new(16, &decoder) < 0) {
    std::fprintf(stderr, "alsa_recorder: cannot make the port\n");
    return 2;
  }
  snd_midi_event_no_status(decoder, 1);
  if (snd_seq_start_queue(seq, queue, nullptr) < 0 || snd_seq_drain_output(seq) < 0) {
    std::fprintf(stderr, "alsa_recorder: cannot start the queue\n");
    return 2;
  }
  const std::int64_t queueStart = monotonicMicros();
  std::printf("ready\n");
  std::fflush(stdout);

  const int count = snd_seq_poll_descriptors_count(seq, POLLIN);
  std::vector<pollfd> fds(std::size_t(count) + 1);
  snd_seq_poll_descriptors(seq, fds.data(), unsigned(count), POLLIN);
  fds[std::size_t(count)] = {endFd, POLLIN, 0};
  bool whole = true;
  while (!fds[std::size_t(count)].revents) {
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    whole = drain(seq, decoder, queueStart, out) && whole;
  }
  whole = drain(seq, decoder, queueStart, out) && whole;
  std::fclose(out);
  snd_seq_close(seq);
  if (!whole) {
    std::fprintf(stderr, "alsa_recorder: the kernel dropped events\n");
    return 3;
  }
  return 0;
}
