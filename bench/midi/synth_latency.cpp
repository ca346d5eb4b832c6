// How soon the built-in synthesizer sounds: sends note-ons of note 69 on
// program 14 through MIDI_MAPPER and finds, in a recording of the sink's
// monitor, when the sink mixed each note's first samples, against when it was
// sent. A null sink plays nothing, so a sound card's own buffer would come on
// top.
//
// Needs a PulseAudio server whose default sink is a null sink, and no
// external MIDI destination (see synth_latency.sh).
//   synth_latency MONITOR-SOURCE [notes]

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/midi/mapper/midi_mapper.h"
#include "platform/midi/midi_out.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int sampleRate = 48000;
constexpr std::size_t chunkFrames = 96;  // 2 ms
constexpr float soundThreshold = 1e-3f;  // the null sink is exact silence

double microsNow() { return double(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count()); }

struct Recording {
  std::mutex lock;
  std::vector<float> samples;         // mono: the louder channel
  std::vector<double> reads;          // when each chunk was read, microseconds
  std::atomic<bool> stop{false};
};

void record(pa_simple* stream, Recording* recording) {
  std::vector<float> frames(chunkFrames * 2);
  while (!recording->stop.load()) {
    int error = 0;
    if (pa_simple_read(stream, frames.data(), frames.size() * sizeof(float), &error) < 0) return;
    const double readAt = microsNow();
    std::lock_guard<std::mutex> guard(recording->lock);
    for (std::size_t i = 0; i < chunkFrames; ++i) {
      recording->samples.push_back(std::max(std::fabs(frames[2 * i]), std::fabs(frames[2 * i + 1])));
    }
    recording->reads.push_back(readAt);
  }
}

// When each sample reached the monitor, that is when the sink mixed it. The
// sink's clock is not quite the system's (and the server's own latency
// figures jump about while it settles), so a line is fitted to the read
// times and moved down onto the earliest read: no chunk can be read before
// its last sample was mixed.
struct Timeline {
  double start;   // microseconds
  double perSample;

  double at(std::size_t sample) const { return start + double(sample) * perSample; }
};

Timeline timelineOf(const Recording& recording) {
  const std::size_t n = recording.reads.size();
  auto lastSample = [](std::size_t k) { return double((k + 1) * chunkFrames - 1); };
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double x = lastSample(k), y = recording.reads[k];
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double count = double(n);
  const double perSample = (count * sxy - sx * sy) / (count * sxx - sx * sx);
  double start = recording.reads.front();
  for (std::size_t k = 0; k < n; ++k) start = std::min(start, recording.reads[k] - lastSample(k) * perSample);
  return {start, perSample};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: synth_latency MONITOR-SOURCE [notes]\n");
    return 2;
  }
  const int notes = argc > 2 ? std::atoi(argv[2]) : 20;
  const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, sampleRate, 2};
  pa_buffer_attr attr{};
  attr.maxlength = std::uint32_t(-1);
  attr.fragsize = std::uint32_t(chunkFrames * 2 * sizeof(float));
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "synth_latency", PA_STREAM_RECORD, argv[1], "monitor", &format, nullptr,
                                    &attr, &error);
  if (!stream) {
    std::fprintf(stderr, "synth_latency: cannot record %s: %s\n", argv[1], pa_strerror(error));
    return 1;
  }
  Recording recording;
  std::thread recorder(record, stream, &recording);

  platform::useMidiMapper();
  HMIDIOUT out = nullptr;
  if (midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    std::fprintf(stderr, "synth_latency: the mapper did not open\n");
    recording.stop.store(true);
    recorder.join();
    return 1;
  }
  platform::waitForMidiOutputs(std::chrono::seconds(10));
  midiOutSetVolume(out, 0xFFFFFFFFu);
  midiOutShortMsg(out, 0x0EC0);
  // The monitor starts delivering only after a while; the timeline needs a
  // steady stream before the first note.
  for (std::size_t have = 0; have < std::size_t(sampleRate);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> guard(recording.lock);
    have = recording.samples.size();
  }

  std::vector<double> sent;
  for (int i = 0; i < notes; ++i) {
    sent.push_back(microsNow());
    midiOutShortMsg(out, 0x7F4590);
    std::this_thread::sleep_for(std::chrono::milliseconds(165));
    midiOutShortMsg(out, 0x004580);
    // The bell rings on for seconds: silence it (all sound off), and let the
    // reverberation die away, so each onset starts from silence.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    midiOutShortMsg(out, 0x0078B0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  midiOutClose(out);
  recording.stop.store(true);
  recorder.join();
  pa_simple_free(stream);

  const Timeline timeline = timelineOf(recording);
  std::vector<double> latencies;
  for (double at : sent) {
    for (std::size_t i = 0; i < recording.samples.size(); ++i) {
      if (recording.samples[i] > soundThreshold && timeline.at(i) > at - 100000) {
        latencies.push_back((timeline.at(i) - at) / 1000.0);
        break;
      }
    }
  }
  if (latencies.size() != sent.size()) {
    std::fprintf(stderr, "synth_latency: %zu of %zu notes were heard\n", latencies.size(), sent.size());
    return 1;
  }
  std::sort(latencies.begin(), latencies.end());
  double sum = 0;
  for (double l : latencies) sum += l;
  std::printf("%zu notes: latency from send to sound mean %.1f ms  min %.1f ms  max %.1f ms\n", latencies.size(),
              sum / double(latencies.size()), latencies.front(), latencies.back());
  const bool met = latencies.back() < 50.0;
  std::printf("goal (every note sounds within 50 ms): %s\n", met ? "met" : "MISSED");
  return met ? 0 : 1;
}
