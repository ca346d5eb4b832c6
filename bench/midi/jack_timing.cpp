// How evenly notes arrive at a JACK client: plays note-ons 165 ms apart
// through MIDI_MAPPER, as the note player does (note-on, 165 ms, note-off,
// next note-on), into a receiving client of this process, and compares the
// spacing of their arrival times with the spacing of their send times.
//
// Needs a running JACK server with no other MIDI input (see jack_timing.sh).
//   jack_timing [notes]

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/midi/mapper/midi_mapper.h"
#include "platform/midi/midi_out.h"

namespace {

constexpr auto noteLength = std::chrono::milliseconds(165);

// Shared by JACK's threads and main. The vectors get their full size before the client is
// activated and never grow, so the process callback allocates nothing. Main reads only entries
// below count.
struct Receiver {
  jack_client_t* client = nullptr;
  jack_port_t* port = nullptr;
  std::vector<jack_time_t> arrivals;  // microseconds, one per note-on
  std::vector<jack_nframes_t> frames;
  std::atomic<std::size_t> count{0};
  std::atomic<int> xruns{0};
};

int countXrun(void* arg) {
  static_cast<Receiver*>(arg)->xruns.fetch_add(1);
  return 0;
}

// Runs in each JACK cycle and turns an event's offset within the cycle into an absolute frame,
// then into microseconds on the server's clock.
int receive(jack_nframes_t nframes, void* arg) {
  auto* r = static_cast<Receiver*>(arg);
  void* buffer = jack_port_get_buffer(r->port, nframes);
  const jack_nframes_t start = jack_last_frame_time(r->client);
  for (jack_nframes_t i = 0, n = jack_midi_get_event_count(buffer); i < n; ++i) {
    jack_midi_event_t event;
    // Only three-byte note-ons on the first channel count, so the note-offs sent between them
    // (0x80) leave no entry.
    if (jack_midi_event_get(&event, buffer, i) != 0 || event.size != 3 || event.buffer[0] != 0x90) continue;
    const std::size_t at = r->count.load();
    // Once every expected note has its entry, further note-ons are dropped rather than written
    // past the end.
    if (at == r->arrivals.size()) continue;
    r->frames[at] = start + event.time;
    r->arrivals[at] = jack_frames_to_time(r->client, start + event.time);
    // Stored last, so that whoever sees the new count also finds both entries written.
    r->count.store(at + 1);
  }
  return 0;
}

struct Stats {
  double mean, p99, max;
};

// Takes signed errors and works on their sizes, so early and late weigh the same. The list must
// not be empty; main's minimum of three notes gives at least two gaps.
Stats statsOf(std::vector<double> errors) {
  for (double& e : errors) e = std::fabs(e);
  std::sort(errors.begin(), errors.end());
  double sum = 0;
  for (double e : errors) sum += e;
  // Nearest rank, counted from zero: 199 errors give ceil(197.01) - 1 = 197, the second largest.
  const std::size_t p99 = std::min(errors.size() - 1, std::size_t(std::ceil(double(errors.size()) * 0.99)) - 1);
  return {sum / double(errors.size()), errors[p99], errors.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const int notes = argc > 1 ? std::atoi(argv[1]) : 200;
  // Text that is not a number becomes 0 in atoi and ends here too.
  if (notes < 3) return 2;
  Receiver receiver;
  receiver.arrivals.resize(std::size_t(notes));
  receiver.frames.resize(std::size_t(notes));
  receiver.client = jack_client_open("timing-receiver", JackNoStartServer, nullptr);
  if (!receiver.client) {
    std::fprintf(stderr, "jack_timing: no JACK server\n");
    return 1;
  }
  receiver.port = jack_port_register(receiver.client, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  // Both callbacks are set before activation, as JACK requires.
  jack_set_process_callback(receiver.client, receive, &receiver);
  jack_set_xrun_callback(receiver.client, countXrun, &receiver);
  jack_activate(receiver.client);

  platform::useMidiMapper(*platform::parseOutputChoice("jack:timing-receiver:input"));
  HMIDIOUT out = nullptr;
  const bool opened = midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR;
  platform::waitForMidiOutputs(std::chrono::seconds(10));
  if (!opened || !jack_port_connected(receiver.port)) {
    std::fprintf(stderr, "jack_timing: the mapper did not connect to the receiver\n");
    return 1;
  }
  std::vector<jack_time_t> sent(static_cast<std::size_t>(notes));
  // Deadlines step on from this one moment, so a late wake-up shifts one note and does not add up
  // over the run.
  auto next = std::chrono::steady_clock::now();
  for (int i = 0; i < notes; ++i) {
    // Notes run from 40 to 87 and start again at 40 when i is 48.
    const DWORD note = DWORD(40 + i % 48);
    // Same microsecond clock as jack_frames_to_time gives, so send and arrival gaps can be
    // compared directly.
    sent[std::size_t(i)] = jack_get_time();
    // Status in the low byte, then note, then velocity: note 40 gives 0x7F2890.
    midiOutShortMsg(out, 0x7F0090 | (note << 8));
    next += noteLength;
    std::this_thread::sleep_until(next);
    midiOutShortMsg(out, 0x000080 | (note << 8));
  }
  midiOutClose(out);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (receiver.count.load() < std::size_t(notes) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::size_t got = receiver.count.load();
  // Sends and arrivals are paired by index alone, so a single lost note would shift all pairs
  // after it; no figures are printed then.
  if (got != std::size_t(notes)) {
    std::fprintf(stderr, "jack_timing: %zu of %d note-ons arrived; the server had %d xruns\n", got, notes,
                 receiver.xruns.load());
    return 1;
  }

  // Spacing error of each note-on after the first: arrival gap less send gap.
  const double rate = jack_get_sample_rate(receiver.client);
  std::vector<double> onClock, onNominalRate;
  for (std::size_t i = 1; i < got; ++i) {
    const double sendGap = double(sent[i] - sent[i - 1]) / 1000.0;
    // A constant delay cancels out: sends 165.2 ms apart that arrive 165.5 ms apart give an error
    // of 0.3 ms.
    onClock.push_back(double(receiver.arrivals[i] - receiver.arrivals[i - 1]) / 1000.0 - sendGap);
    // At 48000 Hz, 7920 frames make 165 ms. The unsigned difference stays right even when the
    // frame counter wraps between two notes.
    onNominalRate.push_back(double(receiver.frames[i] - receiver.frames[i - 1]) * 1000.0 / rate - sendGap);
  }
  const Stats clock = statsOf(onClock);
  const Stats nominal = statsOf(onNominalRate);
  std::printf("period %u frames at %.0f Hz, %d note-ons, %d xruns\n", jack_get_buffer_size(receiver.client), rate, notes,
              receiver.xruns.load());
  std::printf("spacing error, frames on the server's clock: mean %.3f ms  p99 %.3f ms  max %.3f ms\n", clock.mean,
              clock.p99, clock.max);
  std::printf("spacing error, frames at the nominal rate:   mean %.3f ms  p99 %.3f ms  max %.3f ms\n", nominal.mean,
              nominal.p99, nominal.max);
  jack_client_close(receiver.client);
  // Only the figures on the server's clock decide the exit status; those at the nominal rate are
  // just printed.
  const bool met = clock.mean < 0.5 && clock.p99 < 2.0;
  std::printf("goal (mean < 0.5 ms, p99 < 2 ms): %s\n", met ? "met" : "MISSED");
  return met ? 0 : 1;
}
