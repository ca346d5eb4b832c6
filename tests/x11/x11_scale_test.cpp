// The desktop's scale from its settings, and our units from the screen's
// pixels and back, without a server.

#include <gtest/gtest.h>

#include "platform/display/x11/x11_scale.h"

namespace {

// The three settings in order of precedence, null where one isn't set, then the scale they give
// and whether a warning comes with it.
struct ScaleCase {
  const char* name;
  const char* tonebell;
  const char* gdk;
  const char* dpi;
  int scale;
  bool warned;
};

// A case shows as its name, the same in every build, not as its bytes.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class ScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTable, FirstSettingThatIsAScaleWins) {
  const ScaleCase& c = GetParam();
  std::string warning;
  EXPECT_EQ(display::desktopScale(c.tonebell, c.gdk, c.dpi, warning), c.scale);
  EXPECT_EQ(!warning.empty(), c.warned) << warning;
  // Each row that warns has a tonebell value, so the pointer isn't null here.
  if (c.warned) {
    EXPECT_NE(warning.find(c.tonebell), std::string::npos) << warning;
  }
}

// A dpi goes to the nearest multiple of 96 and stops at 3: 143.9 gives 1, 144 (1.5 times 96) gives
// 2, 240 (2.5 times) gives 3, and so does 480. A bad value passes the choice on, so gdk "0" with
// dpi 192 gives 2, and gdk "1.5" alone gives 1. tonebell accepts 1 to 8, and it is the one setting
// whose bad value warns.
INSTANTIATE_TEST_SUITE_P(
    Settings, ScaleTable,
    ::testing::Values(
        ScaleCase{"nothing_set", nullptr, nullptr, nullptr, 1, false},
        ScaleCase{"dpi_96", nullptr, nullptr, "96", 1, false},
        ScaleCase{"dpi_just_below_144", nullptr, nullptr, "143.9", 1, false},
        ScaleCase{"dpi_144", nullptr, nullptr, "144", 2, false},
        ScaleCase{"dpi_192", nullptr, nullptr, "192", 2, false},
        ScaleCase{"dpi_just_below_240", nullptr, nullptr, "239", 2, false},
        ScaleCase{"dpi_240", nullptr, nullptr, "240", 3, false},
        ScaleCase{"dpi_480", nullptr, nullptr, "480", 3, false},
        ScaleCase{"bad_dpi", nullptr, nullptr, "big", 1, false},
        ScaleCase{"gdk_before_dpi", nullptr, "2", "96", 2, false},
        ScaleCase{"bad_gdk", nullptr, "0", "192", 2, false},
        ScaleCase{"fractional_gdk", nullptr, "1.5", nullptr, 1, false},
        ScaleCase{"ours_first", "3", "2", "96", 3, false},
        ScaleCase{"ours_keeps_one", "1", nullptr, "192", 1, false},
        ScaleCase{"ours_largest", "8", nullptr, nullptr, 8, false},
        ScaleCase{"ours_too_large", "9", "2", nullptr, 2, true},
        ScaleCase{"ours_not_a_number", "two", nullptr, "192", 2, true},
        ScaleCase{"ours_empty", "", nullptr, nullptr, 1, true},
        ScaleCase{"ours_with_a_blank", "2 ", nullptr, nullptr, 1, true},
        ScaleCase{"ours_negative", "-2", nullptr, nullptr, 1, true}),
    [](const ::testing::TestParamInfo<ScaleCase>& param) { return std::string(param.param.name); });

// Plain integer division would round towards zero and give 0 for -1 and -2 for -5, which would
// pull points left of the screen onto it.
TEST(Scale, DownRoundsTowardsMinusInfinity) {
  const display::Scale two{2};
  EXPECT_EQ(two.down(5), 2);
  EXPECT_EQ(two.down(4), 2);
  EXPECT_EQ(two.down(-1), -1) << "a point just left of the screen stays left of it";
  EXPECT_EQ(two.down(-4), -2);
  EXPECT_EQ(two.down(-5), -3);
}

TEST(Scale, CoveringHoldsEveryPixel) {
  const display::Scale two{2};
  // At scale 2, unit 1 is pixels 2 and 3, and unit 2 is pixels 4 and 5. Pixels 3 to 5 touch both,
  // so the width is 2 although 3 / 2 is 1.
  const display::Rect r = two.covering({3, 4, 3, 1});  // pixels 3 to 5, row 4
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.y, 2);
  EXPECT_EQ(r.width, 2);  // 2 and 3 cover 4 to 7
  EXPECT_EQ(r.height, 1);
  // Back in pixels the rectangle is 2 to 5: it may grow past the original, but it must not lose a
  // pixel of it.
  const display::Rect up = two.up(r);
  EXPECT_EQ(up.x, 2);
  EXPECT_EQ(up.width, 4);
}

}  // namespace
