#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "app/program_icon.h"
#include "platform/win/gdi.h"
#include "platform/win/standard_icons.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kDarkBlue = 0xFF000080;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kMagenta = 0xFFFF00FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

std::set<std::uint32_t> colorsOf(const std::uint32_t* pixels) {
  return {pixels, pixels + kIconSide * kIconSide};
}

// The exact sets of colours also prove the icons opaque where they should be
// and drawn only in the 16-colour palette.
TEST(ProgramIcon, ShowsTheFaceOnTheDiscOnTheGround) {
  const std::uint32_t* pixels = programIconPixels();
  auto at = [pixels](int x, int y) { return pixels[y * kIconSide + x]; };
  EXPECT_EQ(at(0, 0), kDarkBlue);
  EXPECT_EQ(at(31, 31), kDarkBlue);
  EXPECT_EQ(at(1, 16), kRed);           // the rim
  EXPECT_EQ(at(4, 16), kYellow);        // the disc
  EXPECT_EQ(at(16, 7), kMagenta);       // the face
  std::set<std::uint32_t> colors = colorsOf(pixels);
  EXPECT_EQ(colors, (std::set<std::uint32_t>{kBlack, kDarkBlue, kRed, kYellow, kMagenta}));
}

// The desktop's icons are drawn from the scalable icon; drawn at 32 x 32 it
// shows the window's own picture. About 100 pixels differ at the edges, where
// the SVG is smoothed; a mirrored picture differs in over 200.
TEST(ProgramIcon, TheScalableIconShowsTheSamePicture) {
  std::ifstream file(TONEBELL_SVG_ICON_RGBA, std::ios::binary);
  ASSERT_TRUE(file) << TONEBELL_SVG_ICON_RGBA;
  std::vector<unsigned char> drawn{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(drawn.size(), std::size_t{kIconSide * kIconSide * 4});
  const std::uint32_t* pixels = programIconPixels();
  int differing = 0;
  for (int i = 0; i < kIconSide * kIconSide; ++i) {
    const unsigned char* rgba = &drawn[i * 4];
    EXPECT_EQ(rgba[3], 255) << "transparent at " << i % kIconSide << "," << i / kIconSide;
    int worst = 0;
    for (int channel = 0; channel < 3; ++channel) {
      int own = (pixels[i] >> (16 - 8 * channel)) & 0xFF;
      worst = std::max(worst, std::abs(own - rgba[channel]));
    }
    if (worst > 102) ++differing;  // 40 % of the scale
  }
  EXPECT_LT(differing, 130) << "pixels of 1024 that differ";
}

struct StandardIconCase {
  int kind;
  std::vector<std::uint32_t> colors;  // every colour the icon is made of
};

TEST(StandardIcons, EachIsItsOwnShapeOnAClearGround) {
  const StandardIconCase cases[] = {
      {IDI_HAND, {kBlack, kRed, kWhite}},
      {IDI_QUESTION, {kBlack, kWhite, kBlue}},
      {IDI_EXCLAMATION, {kBlack, kYellow}},
      {IDI_ASTERISK, {kBlack, kBlue, kWhite}},
      {IDI_APPLICATION, {kBlack, kDarkBlue, kWhite, 0xFFC0C0C0}},
  };
  std::set<const std::uint32_t*> seen;
  for (const StandardIconCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::uint32_t* pixels = standardIconPixels(c.kind);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(seen.insert(pixels).second);
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[kIconSide - 1], 0u);
    std::set<std::uint32_t> expected(c.colors.begin(), c.colors.end());
    expected.insert(0);
    EXPECT_EQ(colorsOf(pixels), expected);
  }
}

TEST(StandardIcons, UnknownKindsHaveNone) {
  for (int kind : {0, 6, -1, 32512}) {
    EXPECT_EQ(standardIconPixels(kind), nullptr) << kind;
  }
}

}  // namespace
