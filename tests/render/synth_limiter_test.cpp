// The limiter on the built-in synthesizer's output: what stays below its
// ceiling passes unchanged, a peak above it is brought to it on both sides
// at once, and the gain comes back once the peak has passed.

#include "platform/midi/mapper/synth_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::SynthLimiter;
constexpr float ceiling = SynthLimiter::kCeiling;

TEST(SynthLimiter, KeepsEverySampleBelowItsCeiling) {
  struct Case {
    const char* what;
    float left, right;
    float wantLeft, wantRight;
  };
  const Case cases[] = {
      {"quiet", 0.5f, -0.25f, 0.5f, -0.25f},
      {"at the ceiling", ceiling, 0.1f, ceiling, 0.1f},
      {"left above it", 1.9f, 0.95f, ceiling, ceiling / 2},
      {"right below its negative", 0.2f, -1.2f, 0.2f * ceiling / 1.2f, -ceiling},
  };
  for (const Case& c : cases) {
    SynthLimiter limiter;
    limiter.setSampleRate(48000);
    float left = c.left, right = c.right;
    limiter.apply(&left, &right, 1, 1);
    EXPECT_FLOAT_EQ(left, c.wantLeft) << c.what;
    EXPECT_FLOAT_EQ(right, c.wantRight) << c.what;
  }
}

// Interleaved frames: a full-scale burst, then a steady half level.
TEST(SynthLimiter, ComesBackWithinATenthOfASecondInterleaved) {
  constexpr int rate = 48000;
  std::vector<float> frames(2 * rate / 2, 0.5f);
  for (int i = 0; i < 2 * 48; ++i) frames[std::size_t(i)] = i % 2 ? -1.5f : 1.5f;
  SynthLimiter limiter;
  limiter.setSampleRate(rate);
  limiter.apply(frames.data(), frames.data() + 1, int(frames.size() / 2), 2);
  for (float sample : frames) ASSERT_LE(std::fabs(sample), ceiling);
  EXPECT_LT(frames[2 * 100], 0.5f * 0.9f) << "still lowered just after the burst";
  EXPECT_NEAR(frames[2 * (rate / 10)], 0.5f, 0.5f * 0.01f) << "back a tenth of a second later";
}

}  // namespace
