// The spacing of the note-ons in a recording of TUNE against 165 ms, in ms,
// and with a sender's start and a log of JACK's clock, their latency:
//   spacing RECORDING TUNE [START_MICROS CLOCK_LOG]
// The recording starts with "# rate R period P", then one line per event,
// "FRAME hex bytes", FRAME its absolute frame time. Each note-on is placed
// in the tune by its note, the first of the next few that matches, so a
// note lost on the way leaves a hole and a late note stays one step. Prints
// "name value" lines:
//   notes   note-ons seen                 first   frame of the first
//   lost    note-ons of the tune missing between the first and the last
//   gaps    gaps between note-ons one step apart
//   mean p50 p99 max   size of each gap's error (gap less 165 ms)
//   drift   the error's signed mean per step: the tempo running late (+)
//   late    the last note-on against the first + k x 165 ms
//   steps   k, the steps of the tune from the first note-on to the last
//   last20  mean gap over the last 20 s of the recording
//   latency_mean latency_max   from each note's intended moment, START +
//           k x 165 ms for the tune's k-th note on JACK's clock, to its
//           frame; the moment is moved onto frames by the CLOCK_LOG
//           reading ("frame micros" lines, jack_clock) last before it, so
//           time the server dropped from its frames moves it alike
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tune_steps.h"

namespace {

constexpr double tailMs = 20'000.0;
constexpr std::size_t lookAhead = 16;  // notes a run of losses may skip

struct NoteOn {
  std::uint32_t frame;
  int note;
};

struct ClockReading {
  std::uint32_t frame;
  std::uint64_t micros;
};

std::vector<ClockReading> clockLog(const std::string& path) {
  std::vector<ClockReading> readings;
  std::ifstream in(path);
  ClockReading r{};
  while (in >> r.frame >> r.micros) readings.push_back(r);
  return readings;
}

// The frame JACK gave the moment at, by the last reading before it.
std::uint32_t frameAt(const std::vector<ClockReading>& log, std::uint64_t at, double rate) {
  const ClockReading* before = &log.front();
  for (const ClockReading& r : log)
    if (r.micros <= at) before = &r;
  const double ahead = (double(at) - double(before->micros)) * rate / 1e6;
  return before->frame + std::uint32_t(std::int64_t(std::llround(ahead)));
}

// The smallest value with at least the share p of the values at or below it.
double rank(const std::vector<double>& sorted, double p) {
  const std::size_t r = std::size_t(std::ceil(p * double(sorted.size())));
  return sorted[std::clamp<std::size_t>(r, 1, sorted.size()) - 1];
}

std::vector<int> tuneNotes(const std::string& path) {
  std::vector<int> notes;
  for (const Step& step : tuneSteps(path))
    for (const Message& m : step)
      if (m.bytes[0] == 0x90) notes.push_back(m.bytes[1]);
  return notes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: spacing RECORDING TUNE [START_MICROS CLOCK_LOG]\n");
    return 2;
  }
  const std::vector<int> tune = tuneNotes(argv[2]);
  std::ifstream in(argv[1]);
  std::string line;
  double rate = 0;
  std::vector<NoteOn> ons;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first, status, note;
    fields >> first;
    if (first == "#") {
      std::string key;
      while (fields >> key)
        if (key == "rate") fields >> rate;
      continue;
    }
    if (fields >> status >> note && status == "90")
      ons.push_back({std::uint32_t(std::stoul(first)), int(std::stoul(note, nullptr, 16))});
  }
  if (rate <= 0 || ons.size() < 2 || tune.empty()) {
    std::fprintf(stderr, "spacing: %s holds no rate or fewer than two note-ons, or %s no note\n", argv[1], argv[2]);
    return 1;
  }
  // Each note-on's place in the tune, and its time from the first.
  std::vector<std::size_t> place;
  std::vector<double> at;
  std::size_t next = 0;
  for (const NoteOn& on : ons) {
    std::size_t k = next;
    while (k < tune.size() && k < next + lookAhead && tune[k] != on.note) ++k;
    if (k == tune.size() || tune[k] != on.note) {
      std::fprintf(stderr, "spacing: the note-on of %d at frame %u is not next in %s\n", on.note, on.frame, argv[2]);
      return 1;
    }
    place.push_back(k);
    at.push_back(double(std::int32_t(on.frame - ons.front().frame)) * 1000.0 / rate);  // frames wrap around
    next = k + 1;
  }
  std::vector<double> size;
  std::size_t tail = at.size() - 2;
  for (std::size_t i = 1; i < at.size(); ++i) {
    if (place[i] == place[i - 1] + 1) size.push_back(std::fabs(at[i] - at[i - 1] - noteMillis));
    if (at[i - 1] >= at.back() - tailMs) tail = std::min(tail, i - 1);
  }
  if (size.empty()) {
    std::fprintf(stderr, "spacing: no two note-ons of %s lie one step apart\n", argv[1]);
    return 1;
  }
  const double steps = double(place.back() - place.front());
  const double late = at.back() - steps * noteMillis;
  double sizeSum = 0;
  for (double e : size) sizeSum += e;
  std::sort(size.begin(), size.end());
  std::printf("notes %zu\nfirst %u\nlost %zu\ngaps %zu\n", ons.size(), ons.front().frame,
              place.back() - place.front() + 1 - ons.size(), size.size());
  std::printf("mean %.3f\np50 %.3f\np99 %.3f\nmax %.3f\n", sizeSum / double(size.size()), rank(size, 0.50),
              rank(size, 0.99), size.back());
  std::printf("drift %+.4f\nlate %+.1f\nlast20 %.3f\nsteps %.0f\n", late / steps, late,
              (at.back() - at[tail]) / double(place.back() - place[tail]), steps);
  if (argc == 5) {
    const std::uint64_t start = std::stoull(argv[3]);
    const std::vector<ClockReading> log = clockLog(argv[4]);
    if (log.empty()) {
      std::fprintf(stderr, "spacing: %s holds no reading of the clock\n", argv[4]);
      return 1;
    }
    double sum = 0, most = -1e9;
    for (std::size_t i = 0; i < ons.size(); ++i) {
      const std::uint32_t intended = frameAt(log, start + std::uint64_t(place[i]) * noteMillis * 1000, rate);
      const double ms = double(std::int32_t(ons[i].frame - intended)) * 1000.0 / rate;
      sum += ms;
      most = std::max(most, ms);
    }
    std::printf("latency_mean %.3f\nlatency_max %.3f\n", sum / double(ons.size()), most);
  }
  return 0;
}
