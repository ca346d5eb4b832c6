// The level of a 16-bit WAV as the renderer writes it (a 44-byte header,
// then the samples): the samples at full scale (+-32767 or -32768), the peak
// and the RMS level in dBFS.
//   wav_level FILE.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wav_level FILE.wav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr std::size_t header = 44;
  if (data.size() < header + 2) {
    std::fprintf(stderr, "wav_level: %s holds no samples\n", argv[1]);
    return 1;
  }
  std::uint64_t fullScale = 0;
  int peak = 0;
  double squares = 0;
  const std::size_t count = (data.size() - header) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const int sample = std::int16_t(data[header + 2 * i] | (data[header + 2 * i + 1] << 8));
    if (sample >= 32767 || sample <= -32767) ++fullScale;
    peak = std::max(peak, std::abs(sample));
    squares += double(sample) * sample;
  }
  const auto db = [](double level) { return 20 * std::log10(std::max(level, 1.0) / 32768.0); };
  std::printf("full_scale %llu\npeak_db %.2f\nrms_db %.2f\n", static_cast<unsigned long long>(fullScale), db(peak),
              db(std::sqrt(squares / double(count))));
  return 0;
}
