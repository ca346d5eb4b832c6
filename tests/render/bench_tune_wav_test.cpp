// The bench's 10-minute render (bench/render/render_ratio.sh makes the same
// card: the text of bench/tune in 36 lines of 101 notes) has bells whose
// tails meet loud enough to pass full scale; the limiter keeps every sample
// below it while the level stays where the full-volume gain puts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "render/render_folder.h"

namespace {

using render_test::RenderFolder;

std::string benchCard() {
  std::ifstream in(TONEBELL_BENCH_TUNE, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  std::string card;
  std::size_t at = 0;
  for (int line = 0; line < 36 && !text.empty(); ++line) {
    for (int note = 0; note < 101; ++note, at = (at + 1) % text.size()) card += text[at];
    card += '\n';
  }
  return card;
}

TEST(BenchTuneWav, NoSampleAtFullScale) {
  const std::string card = benchCard();
  ASSERT_EQ(card.size(), 36u * 102) << "cannot read " << TONEBELL_BENCH_TUNE;
  RenderFolder folder;
  folder.write("tonebell.txt", card);
  const auto started = std::chrono::steady_clock::now();
  const auto outcome = folder.render(Render::Format::Wav, folder.at("tune.wav"), folder.at("tonebell.txt"));
  std::printf("rendered in %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  ASSERT_EQ(outcome.status, 0) << outcome.stderrText;
  const std::string wav = folder.read("tune.wav");
  ASSERT_GT(wav.size(), 44u);
  int fullScale = 0, peak = 0;
  double squares = 0;
  const std::size_t count = (wav.size() - 44) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const int sample = std::int16_t(std::uint8_t(wav[44 + 2 * i]) | std::uint8_t(wav[45 + 2 * i]) << 8);
    if (sample >= 32767 || sample <= -32767) ++fullScale;
    peak = std::max(peak, std::abs(sample));
    squares += double(sample) * sample;
  }
  EXPECT_EQ(fullScale, 0);
  EXPECT_GT(peak, 32767 * 0.9) << "the loudest moment still comes near full scale";
  // Unlimited, the same render's RMS level is -16.85 dBFS.
  const double rmsDb = 20 * std::log10(std::sqrt(squares / double(count)) / 32768.0);
  EXPECT_GT(rmsDb, -17.85);
}

}  // namespace
