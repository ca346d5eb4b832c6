// A lossless JACK MIDI recorder for the tests, in place of jack_midi_dump
// (which drops events when they come in bursts).
//
//   jack_recorder CLIENT OUTPUT_FILE
//
// Opens the JACK client CLIENT (never starting a server, exactly that name)
// with one MIDI input port "input", and writes to OUTPUT_FILE
//
//   # rate 48000 period 64
//   123456 90 41 7f
//
// a first line with the sample rate and the buffer size, then one line per
// event: its absolute frame time (the cycle's jack_last_frame_time() plus
// its offset, unsigned 32-bit) and its bytes in lowercase hex. Where the
// server reported an xrun, or skipped cycles of the recorder, a line
// "# xrun FRAME" before the events of the first cycle after it, FRAME being
// that cycle's start. A call that repeats the cycle before it, as jackd
// makes after a stall, is not written again (recorder_cycle.h). Prints
// "ready" on stdout once the port is active.
//
// The process callback only copies events into a large lock-free ring
// buffer; the main thread drains it to the file, flushed within about 20 ms
// of an event. Should an event ever not fit, it is lost: that is said on
// stderr, and the exit status is then 3 however the recorder ends.
//
// SIGTERM or SIGINT: everything received is written, and the exit status is
// 0. The server lost: what was received is written, stderr says so, status
// 1. Bad arguments, no file or no server: status 2.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <signal.h>

#include "recorder_cycle.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// One event in the ring buffer: this header, then its bytes.
struct Record {
  std::uint32_t frame;
  std::uint32_t size;  // kXrunMark: no bytes, an xrun came before the cycle at frame
};
constexpr std::uint32_t kXrunMark = 0;

constexpr std::size_t kRingBytes = std::size_t(32) << 20;

jack_client_t* client = nullptr;
jack_port_t* port = nullptr;
jack_ringbuffer_t* ring = nullptr;
std::atomic<std::uint64_t> lost{0};
std::atomic<std::uint64_t> xruns{0};
// The process thread's own: the xruns marked, where the next cycle starts,
// and the last call's events beside this one's, which take turns.
std::uint64_t xrunsMarked = 0;
RecorderCycle calls[2];
int thisCall = 0;
bool anyCycle = false;
jack_nframes_t nextStart = 0;
std::atomic<bool> serverGone{false};

bool push(const Record& record, const void* bytes) {
  if (jack_ringbuffer_write_space(ring) < sizeof record + record.size) return false;
  jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&record), sizeof record);
  jack_ringbuffer_write(ring, static_cast<const char*>(bytes), record.size);
  return true;
}

int process(jack_nframes_t frames, void*) {
  void* buffer = jack_port_get_buffer(port, frames);
  const jack_nframes_t start = jack_last_frame_time(client);
  const std::uint32_t count = jack_midi_get_event_count(buffer);
  RecorderCycle& call = calls[thisCall];
  call.start(start);
  for (std::uint32_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) == 0) call.add(event.time, event.buffer, event.size);
  }
  if (call.repeats(calls[1 - thisCall])) return 0;
  thisCall = 1 - thisCall;
  // An xrun the server reported (jackd does on another thread: the mark is
  // written here, by the ring's one writer), or cycles this client was not
  // run for (PipeWire reports no first xrun). Relaxed: a count of its own.
  const std::uint64_t seen = xruns.load(std::memory_order_relaxed);
  if (seen != xrunsMarked || (anyCycle && start != nextStart)) push({std::uint32_t(start), kXrunMark}, nullptr);
  xrunsMarked = seen;
  anyCycle = true;
  nextStart = start + frames;
  for (std::uint32_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0) {
      lost.fetch_add(1);
      continue;
    }
    if (event.size == 0) continue;  // no message, and the size of a mark
    if (!push({std::uint32_t(start + event.time), std::uint32_t(event.size)}, event.buffer)) lost.fetch_add(1);
  }
  return 0;
}

int xrun(void*) {
  xruns.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

void shutdown(jack_status_t, const char*, void*) { serverGone.store(true); }
// PipeWire's libjack calls only this one.
void plainShutdown(void*) { serverGone.store(true); }

// Writes every whole record in the ring buffer; whether there was any.
bool drain(std::FILE* out, std::vector<char>& bytes) {
  bool wrote = false;
  for (;;) {
    Record record;
    if (jack_ringbuffer_peek(ring, reinterpret_cast<char*>(&record), sizeof record) < sizeof record) break;
    if (jack_ringbuffer_read_space(ring) < sizeof record + record.size) break;
    jack_ringbuffer_read_advance(ring, sizeof record);
    if (record.size == kXrunMark) {
      std::fprintf(out, "# xrun %u\n", unsigned(record.frame));
      continue;
    }
    bytes.resize(record.size);
    jack_ringbuffer_read(ring, bytes.data(), record.size);
    std::fprintf(out, "%u", unsigned(record.frame));
    for (char byte : bytes) std::fprintf(out, " %02x", unsigned(static_cast<unsigned char>(byte)));
    std::fputc('\n', out);
    wrote = true;
  }
  return wrote;
}

void silent(const char*) {}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: jack_recorder CLIENT OUTPUT_FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::fprintf(stderr, "jack_recorder: cannot write %s: %s\n", argv[2], std::strerror(errno));
    return 2;
  }

  // The signals are taken by sigtimedwait below; JACK's threads, started
  // after this, inherit the mask and never see them.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

  ring = jack_ringbuffer_create(kRingBytes);
  if (!ring) {
    std::fprintf(stderr, "jack_recorder: no memory for the ring buffer\n");
    return 2;
  }
  // Touched now, so that the process callback never waits for a page.
  std::memset(ring->buf, 0, ring->size);
  jack_ringbuffer_mlock(ring);

  jack_set_info_function(silent);
  jack_status_t status;
  client = jack_client_open(argv[1], jack_options_t(JackNoStartServer | JackUseExactName), &status);
  if (!client) {
    std::fprintf(stderr, "jack_recorder: cannot open the JACK client %s (status 0x%x)\n", argv[1], unsigned(status));
    return 2;
  }
  port = jack_port_register(client, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  if (!port || jack_set_process_callback(client, process, nullptr) != 0 ||
      jack_set_xrun_callback(client, xrun, nullptr) != 0) {
    std::fprintf(stderr, "jack_recorder: cannot register the port\n");
    jack_client_close(client);
    return 2;
  }
  jack_on_info_shutdown(client, shutdown, nullptr);
  jack_on_shutdown(client, plainShutdown, nullptr);
  std::fprintf(out, "# rate %u period %u\n", unsigned(jack_get_sample_rate(client)),
               unsigned(jack_get_buffer_size(client)));
  std::fflush(out);
  if (jack_activate(client) != 0) {
    std::fprintf(stderr, "jack_recorder: cannot activate the client\n");
    jack_client_close(client);
    return 2;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  std::vector<char> bytes;
  std::uint64_t reported = 0;
  bool stopped = false;
  while (!stopped && !serverGone.load()) {
    if (drain(out, bytes)) std::fflush(out);
    if (const std::uint64_t now = lost.load(); now != reported) {
      std::fprintf(stderr, "jack_recorder: %llu events lost: the ring buffer was full\n",
                   static_cast<unsigned long long>(now - reported));
      reported = now;
    }
    const timespec wait = {0, 20 * 1000 * 1000};
    stopped = sigtimedwait(&stopping, nullptr, &wait) > 0;
  }

  // No cycle runs after this, so the ring buffer holds all there will be.
  if (!serverGone.load()) jack_deactivate(client);
  drain(out, bytes);
  const bool written = std::fflush(out) == 0 && !std::ferror(out);
  std::fclose(out);
  // Closing a client whose server is gone can wait forever in libjack (its
  // thread that reported the loss may still hold a lock), so the process
  // ends without closing it, nor running libjack's exit handlers.
  const bool gone = serverGone.load();
  if (!gone) {
    jack_client_close(client);
    jack_ringbuffer_free(ring);
  }

  int result = 0;
  if (!written) {
    std::fprintf(stderr, "jack_recorder: cannot write %s\n", argv[2]);
    result = 2;
  }
  if (gone) {
    std::fprintf(stderr, "jack_recorder: the JACK server was lost\n");
    result = 1;
  }
  if (const std::uint64_t total = lost.load(); total != 0) {
    std::fprintf(stderr, "jack_recorder: %llu events lost in all\n", static_cast<unsigned long long>(total));
    result = 3;
  }
  if (xruns.load() != 0)
    std::fprintf(stderr, "jack_recorder: the server reported %llu xruns\n",
                 static_cast<unsigned long long>(xruns.load()));
  if (gone) {
    std::fflush(nullptr);
    std::_Exit(result);
  }
  return result;
}
