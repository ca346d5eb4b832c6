#pragma once
// The tune as the built-in synthesizer plays it, rendered offline into a WAV
// file: 44.1 kHz, 16 bits, stereo, by the live synthesizer itself at full
// volume. After the last note's release, the file goes on for the bell to
// ring out.

#include "platform/midi/mapper/synth.h"
#include "render/output_file.h"
#include "render/tune_writer.h"

class WavRenderer : public TuneWriter {
 public:
  static constexpr std::uint32_t kSampleRate = 44100;
  static constexpr std::uint32_t kTailMillis = 4000;

  explicit WavRenderer(OutputFile& file) : file_(file) {}
  ~WavRenderer() override = default;
  WavRenderer(const WavRenderer&) = delete;
  WavRenderer& operator=(const WavRenderer&) = delete;

  bool start();  // the synthesizer with its SoundFont, and the header
  bool add(std::uint64_t millis, const MidiShortMessage& message) override;
  bool finish(std::uint64_t millis) override;
  std::string error() const override;

  // The frame at which a moment of the tune falls.
  static std::uint64_t frameOf(std::uint64_t millis) { return millis * kSampleRate / 1000; }
  // The last moment a note may end at, its tail still inside the format's
  // 32-bit sizes: about 6 h 45 min.
  static std::uint64_t lastMillis();

 private:
  bool renderUntil(std::uint64_t frame);
  bool fail(const std::string& what);

  OutputFile& file_;
  platform::Synth synth_;
  std::uint64_t frames_ = 0;  // rendered so far
  std::string error_;
};
