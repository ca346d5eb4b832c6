#pragma once
// Keeps the built-in synthesizer's output below full scale. Its gain at full
// volume is set so that no single note clips (synth_gain.h); where the tails
// of several bells meet, their sum may still pass it. The limiter then
// lowers both sides at once, at the sample that would pass the ceiling, and
// lets the gain come back within a tenth of a second. Audio-thread state only.

namespace platform {

class SynthLimiter {
 public:
  static constexpr float kCeiling = 0.95f;  // -0.45 dBFS: 16 bits round it well below 32767

  void setSampleRate(double sampleRate);
  // count frames; step is the distance from a left sample to its right one
  // and from one frame to the next, in floats, of each side's buffer.
  void apply(float* left, float* right, int count, int step);

 private:
  float gain_ = 1;
  float recovery_ = 0.9998f;  // the share of the gain's reduction that stays a frame
};

}  // namespace platform
