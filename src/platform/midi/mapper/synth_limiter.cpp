/*
 * Scales both sides by one gain that drops at once on a peak and recovers exponentially.
 */
#include "platform/midi/mapper/synth_limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kRecoverySeconds = 0.1;

}  // namespace

void SynthLimiter::setSampleRate(double sampleRate) {
  // The recovery spans five time constants: at 48000 Hz one is 960 frames, and under 1% of the
  // reduction remains after 0.1 s.
  recovery_ = float(std::exp(-1.0 / (kRecoverySeconds / 5 * sampleRate)));
}

void SynthLimiter::apply(float* left, float* right, int count, int step) {
  for (int i = 0; i < count; ++i, left += step, right += step) {
    gain_ = 1 - (1 - gain_) * recovery_;
    const float peak = std::max(std::fabs(*left), std::fabs(*right));
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    *left *= gain_;
    *right *= gain_;
  }
}

}  // namespace platform
