// The program's icon at the desktop's sizes, from its one image: larger
// pixel for pixel, smaller by averaging, transparency weighing as it should.

#include <gtest/gtest.h>

#include "platform/display/x11/x11_icon_sizes.h"

namespace {

using display::Pixel;

// A 4 x 4 image: a red and a blue column pair, the bottom-right quarter
// half see-through green over full transparency.
const Pixel kImage[16] = {
    0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF,  //
    0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF,  //
    0xFFFFFFFF, 0xFF000000, 0x8000FF00, 0x00000000,  //
    0xFF000000, 0xFFFFFFFF, 0x00000000, 0x8000FF00,  //
};

TEST(IconSizes, LargerRepeatsEachPixel) {
  const std::vector<Pixel> big = display::iconAtSize(4, 4, kImage, 8);
  ASSERT_EQ(big.size(), 64u);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(big[std::size_t(y * 8 + x)], kImage[(y / 2) * 4 + x / 2]) << x << "," << y;
}

TEST(IconSizes, SmallerAveragesBlocksByTheirOpacity) {
  const std::vector<Pixel> small = display::iconAtSize(4, 4, kImage, 2);
  ASSERT_EQ(small.size(), 4u);
  EXPECT_EQ(small[0], 0xFFFF0000u) << "a block of one colour keeps it";
  EXPECT_EQ(small[1], 0xFF0000FFu);
  EXPECT_EQ(small[2], 0xFF808080u) << "white and black make grey";
  EXPECT_EQ(small[3], 0x4000FF00u) << "the transparent pixels lend no colour, only transparency";
}

TEST(IconSizes, EveryDesktopSizeOfAThirtyTwoPixelIcon) {
  std::vector<Pixel> icon(32 * 32, 0xFF102030);
  for (const int side : display::kIconSides) {
    const std::vector<Pixel> image = display::iconAtSize(32, 32, icon.data(), side);
    ASSERT_EQ(image.size(), std::size_t(side) * std::size_t(side));
    EXPECT_EQ(image.front(), 0xFF102030u) << side;
    EXPECT_EQ(image.back(), 0xFF102030u) << side;
  }
}

}  // namespace
