/*
 * Renders a tune offline: sound is synthesized up to the moment of a message, and then the message
 * is played, so frames_ is the clock. start() must succeed before add(), whose moments are to come
 * in ascending order, and finish() renders the tail and rewrites the header with the final size.
 * Failures come back as false, with the reason left in error_ or in the file.
 */
#include "render/wav_renderer.h"

#include <algorithm>
#include <cstdint>

#include "platform/midi/mapper/quiet.h"
#include "platform/midi/mapper/synth_sound.h"
#include "platform/process_limits.h"
#include "platform/quoted.h"

namespace {

constexpr std::uint32_t kChannels = 2;
constexpr std::uint32_t kFrameBytes = kChannels * 2;
constexpr std::uint32_t kHeaderBytes = 44;
// The RIFF chunk's size, 36 bytes more than the samples, is 32 bits.
constexpr std::uint64_t kMostFrames = (0xFFFFFFFFull - (kHeaderBytes - 8)) / kFrameBytes;
constexpr int kBlockFrames = 4096;

void putLittleEndian(unsigned char* out, std::uint32_t value, int bytes) {
  // Lowest byte first whatever the machine's byte order: 44100, which is 0xAC44, goes out as 44 AC
  // 00 00.
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

void putHeader(unsigned char* out, std::uint32_t sampleBytes) {
  const unsigned char layout[kHeaderBytes] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                              'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0,
                                              'd', 'a', 't', 'a', 0, 0, 0, 0};
  std::copy(layout, layout + kHeaderBytes, out);
  // The RIFF size leaves out its own tag and size field, 8 bytes, so it is the samples plus 36.
  putLittleEndian(out + 4, sampleBytes + kHeaderBytes - 8, 4);
  putLittleEndian(out + 22, kChannels, 2);
  putLittleEndian(out + 24, WavRenderer::kSampleRate, 4);
  putLittleEndian(out + 28, WavRenderer::kSampleRate * kFrameBytes, 4);
  putLittleEndian(out + 32, kFrameBytes, 2);
  putLittleEndian(out + 40, sampleBytes, 4);
}

}  // namespace

// Works out as 24343886: with the 4000 of tail, 24347886 ms falls at frame 1073741772, while one
// millisecond more would pass the limit of 1073741814.
std::uint64_t WavRenderer::lastMillis() {
  // The largest moment whose frame, tail included, is at most kMostFrames.
  return ((kMostFrames + 1) * 1000 - 1) / kSampleRate - kTailMillis;
}

bool WavRenderer::fail(const std::string& what) {
  // The first failure is kept, so that later ones do not hide the cause.
  if (error_.empty()) error_ = what;
  return false;
}

bool WavRenderer::start() {
  platform::silenceSoundLibraries();
  // FluidSynth and the libraries it loads crash where an allocation fails.
  const std::uint64_t room = platform::memoryRoom();
  const std::uint64_t need = platform::synthMemory(platform::firstSoundFont());
  if (room < need)
    return fail("not enough memory for the built-in synthesizer (" + platform::memoryShortfall(room, need) + ")");
  if (!synth_.load(kSampleRate)) {
    if (synth_.soundFont().empty()) return fail("no General MIDI SoundFont is installed (such as timgm6mb-soundfont)");
    if (!synth_.synth()) return fail("the synthesizer cannot start");
    return fail("cannot load the SoundFont " + quoted(synth_.soundFont()));
  }
  unsigned char header[kHeaderBytes];
  // The sizes are unknown until finish(), so a header with zero samples holds the place.
  putHeader(header, 0);
  return file_.write(header, sizeof header);
}

bool WavRenderer::renderUntil(std::uint64_t frame) {
  std::int16_t samples[kBlockFrames * kChannels];
  unsigned char bytes[kBlockFrames * kFrameBytes];
  while (frames_ < frame) {
    // A gap of 10000 frames goes out as 4096, 4096 and 1808; a moment already reached renders
    // nothing.
    const int count = static_cast<int>(std::min<std::uint64_t>(kBlockFrames, frame - frames_));
    synth_.renderS16(samples, count);
    for (int i = 0; i < count * int(kChannels); ++i) {
      // Through uint16_t a negative sample keeps its two's complement bits: -2 is written as FE
      // FF.
      putLittleEndian(bytes + 2 * i, static_cast<std::uint16_t>(samples[i]), 2);
    }
    if (!file_.write(bytes, std::size_t(count) * kFrameBytes)) return false;
    frames_ += std::uint64_t(count);
  }
  return true;
}

bool WavRenderer::add(std::uint64_t millis, const MidiShortMessage& message) {
  // The card was counted before, but may have grown since.
  if (millis > lastMillis()) return fail("the tune is too long for a WAV file");
  if (!renderUntil(frameOf(millis))) return false;
  const std::uint8_t bytes[3] = {std::uint8_t(message.status & 0xFF), std::uint8_t(message.data1 & 0x7F),
                                 std::uint8_t(message.data2 & 0x7F)};
  synth_.play(bytes, sizeof bytes);
  return true;
}

bool WavRenderer::finish(std::uint64_t millis) {
  if (millis > lastMillis()) return fail("the tune is too long for a WAV file");
  if (!renderUntil(frameOf(millis + kTailMillis))) return false;
  unsigned char header[kHeaderBytes];
  // The product fits 32 bits because lastMillis() bounded the tune above.
  putHeader(header, static_cast<std::uint32_t>(frames_ * kFrameBytes));
  return file_.writeAt(0, header, sizeof header);
}

// A failed write sets no error_, so the file's own reason is given.
std::string WavRenderer::error() const { return error_.empty() ? file_.error() : error_; }
