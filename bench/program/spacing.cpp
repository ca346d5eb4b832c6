// The spacing of the note-ons in a recording against 165 ms, in ms:
//   spacing RECORDING
// The recording starts with "# rate R period P", then one line per event,
// "FRAME hex bytes", FRAME its absolute frame time. Prints "name value"
// lines:
//   notes   note-ons seen                 first   frame of the first
//   lost    note-ons missing between them (a gap of about twice 165 ms
//           or more counts as that many steps, and as no gap)
//   gaps    gaps between note-ons one step apart
//   mean p50 p99 max   size of each gap's error (gap less 165 ms)
//   drift   the error's signed mean per step: the tempo running late (+)
//   late    the last note-on against the first + k x 165 ms
//   last20  mean gap over the last 20 s of the recording
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double noteMs = 165.0;
constexpr double tailMs = 20'000.0;

// The smallest value with at least the share p of the values at or below it.
double rank(const std::vector<double>& sorted, double p) {
  const std::size_t r = std::size_t(std::ceil(p * double(sorted.size())));
  return sorted[std::clamp<std::size_t>(r, 1, sorted.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: spacing RECORDING\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::string line;
  double rate = 0;
  std::vector<std::uint32_t> frames;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first, status;
    fields >> first;
    if (first == "#") {
      std::string key;
      while (fields >> key)
        if (key == "rate") fields >> rate;
      continue;
    }
    if (fields >> status && status == "90") frames.push_back(std::uint32_t(std::stoul(first)));
  }
  if (rate <= 0 || frames.size() < 2) {
    std::fprintf(stderr, "spacing: %s holds no rate or fewer than two note-ons\n", argv[1]);
    return 1;
  }
  // Milliseconds from the first note-on; frame times wrap around.
  std::vector<double> at;
  for (std::uint32_t f : frames) at.push_back(double(std::int32_t(f - frames.front())) * 1000.0 / rate);
  std::vector<double> size;
  double tailSum = 0;
  long steps = 0, tailSteps = 0;
  for (std::size_t k = 1; k < at.size(); ++k) {
    const double gap = at[k] - at[k - 1];
    const long step = std::max(1L, std::lround(gap / noteMs));
    steps += step;
    if (step == 1) size.push_back(std::fabs(gap - noteMs));
    if (at[k] >= at.back() - tailMs) {
      tailSum += gap;
      tailSteps += step;
    }
  }
  if (size.empty()) {
    std::fprintf(stderr, "spacing: no two note-ons of %s lie one step apart\n", argv[1]);
    return 1;
  }
  const double late = at.back() - double(steps) * noteMs;
  double sizeSum = 0;
  for (double e : size) sizeSum += e;
  std::sort(size.begin(), size.end());
  std::printf("notes %zu\nfirst %u\nlost %ld\ngaps %zu\n", frames.size(), frames.front(),
              steps + 1 - long(frames.size()), size.size());
  std::printf("mean %.3f\np50 %.3f\np99 %.3f\nmax %.3f\n", sizeSum / double(size.size()), rank(size, 0.50),
              rank(size, 0.99), size.back());
  std::printf("drift %+.4f\nlate %+.3f\nlast20 %.3f\n", late / double(steps), late, tailSum / double(tailSteps));
  return 0;
}
