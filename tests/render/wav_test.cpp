// The WAV: 44.1 kHz, 16 bits, stereo; as long as the notes and the bell's
// tail after them; loud and unclipped where the bells strike, fading after.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render/render_folder.h"
#include "render/wav_renderer.h"

namespace {

using render_test::RenderFolder;

// Goes from the highest byte down, so the first byte in the data ends up lowest: 44 AC 00 00 gives
// 0xAC44, which is 44100. The cast to unsigned char keeps bytes from 0x80 up from being widened as
// negative numbers. The caller makes sure that count bytes exist at this offset.
std::uint32_t little(const std::string& data, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[at + std::size_t(i)]);
  return value;
}

struct Wav {
  // Empty when the header passes. A later failed check overwrites an earlier one, so at most one
  // fault is reported.
  std::string fault;
  std::vector<std::int16_t> samples;  // left and right in turn
  std::size_t frames() const { return samples.size() / 2; }
};

// Only the one layout the renderer writes: a 44-byte header, then the samples.
Wav readWav(const std::string& data) {
  Wav wav;
  // The size is tested first, so the header reads below, up to offset 43, stay inside the data.
  if (data.size() < 44 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 8, "WAVEfmt ") != 0 ||
      data.compare(36, 4, "data") != 0) {
    wav.fault = "not a WAV file of the expected layout";
    return wav;
  }
  if (little(data, 4, 4) != data.size() - 8) wav.fault = "the RIFF size is not the file's";
  if (little(data, 16, 4) != 16 || little(data, 20, 2) != 1) wav.fault = "not plain PCM";
  if (little(data, 22, 2) != 2 || little(data, 24, 4) != 44100 || little(data, 34, 2) != 16)
    wav.fault = "not 44.1 kHz 16-bit stereo";
  if (little(data, 28, 4) != 44100 * 4 || little(data, 32, 2) != 4) wav.fault = "a wrong byte rate or frame size";
  if (little(data, 40, 4) != data.size() - 44) wav.fault = "the data size is not what follows the header";
  // The bound at + 1 skips an odd last byte, and the cast turns FF FF into -1.
  for (std::size_t at = 44; at + 1 < data.size(); at += 2) wav.samples.push_back(std::int16_t(little(data, at, 2)));
  return wav;
}

// Peak level in dBFS of the frames from..to.
double peakDb(const Wav& wav, std::size_t from, std::size_t to) {
  // Samples are widened to int before abs, so -32768 gives 32768 and 0 dB. Silence counts as a
  // peak of 1, about -90 dB, as the logarithm of 0 is no finite number.
  int peak = 0;
  for (std::size_t i = 2 * from; i < 2 * std::min(to, wav.frames()); ++i) peak = std::max(peak, std::abs(int(wav.samples[i])));
  return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

std::size_t frameAt(std::uint64_t millis) { return std::size_t(millis * 44100 / 1000); }

TEST(Wav, LastsTheNotesAndTheTail) {
  struct Case {
    std::string card;
    int notes;
  };
  // Commas, quotes and line ends give no notes, so the third card counts a, b and c.
  const Case cases[] = {{"Ab\xE9\n", 3}, {"", 0}, {"a,b\n\n\"c\"\r\n", 3}, {std::string(300, 'q') + "\n", 300}};
  RenderFolder folder;
  for (const Case& c : cases) {
    folder.write("tonebell.txt", c.card);
    const auto outcome = folder.render(Render::Format::Wav, folder.at("tune.wav"), folder.at("tonebell.txt"));
    ASSERT_EQ(outcome.status, 0) << outcome.stderrText;
    const Wav wav = readWav(folder.read("tune.wav"));
    ASSERT_EQ(wav.fault, "") << c.notes << " notes";
    // Three notes last 495 ms before the tail; the empty card is the tail alone.
    EXPECT_EQ(wav.frames(), frameAt(c.notes * 165u + WavRenderer::kTailMillis)) << c.notes << " notes";
  }
}

TEST(Wav, BellsRingAtFullVolumeUnclippedThenFade) {
  RenderFolder folder;
  folder.write("tonebell.txt", "Ab\xE9\n");
  ASSERT_EQ(folder.render(Render::Format::Wav, folder.at("abe.wav"), folder.at("tonebell.txt")).status, 0);
  const Wav wav = readWav(folder.read("abe.wav"));
  ASSERT_EQ(wav.fault, "");
  for (int note = 0; note < 3; ++note) {
    const double strike = peakDb(wav, frameAt(165u * note), frameAt(165u * note + 165));
    // -20 dB is a tenth of full scale, so the peak in each note's own 165 ms must be above 3276.
    EXPECT_GT(strike, -20) << "note " << note;
    EXPECT_LT(strike, 0) << "note " << note << " clips";
  }
  // Compares the last 200 ms with the loudest moment of the notes; 40 dB less is a hundredth of
  // the amplitude.
  const double end = peakDb(wav, frameAt(495 + WavRenderer::kTailMillis - 200), wav.frames());
  EXPECT_LT(end, peakDb(wav, 0, frameAt(495)) - 40) << "the bells have faded by the end";
}

}  // namespace
