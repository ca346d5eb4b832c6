// Drawing on a real server: the font's metrics, text whose measured width
// is the width it draws (checked on a screenshot), the substitute box,
// clipping, pixels copied and put, and what the window keeps when it is
// covered or resized.

#include <algorithm>
#include <sstream>

#include "x11_fixture.h"

namespace x11test {
namespace {

using display::Color;
using display::Pixel;
using display::Rect;

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kRed{255, 0, 0};
constexpr Rect kWindow{20, 30, 400, 120};

// A picture of the whole screen, three bytes a pixel, row after row without padding. Coordinates
// are the screen's, so callers add the window's position, and dark() needs them to lie inside the
// picture.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::string rgb;
  bool dark(int x, int y) const {
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    // Dark means that the three channels average below 128. The casts matter where char is signed:
    // a white byte would otherwise count as -1 and make white dark.
    return (static_cast<unsigned char>(rgb[at]) + static_cast<unsigned char>(rgb[at + 1]) +
            static_cast<unsigned char>(rgb[at + 2])) < 3 * 128;
  }
};

Screenshot parsePpm(const std::string& ppm) {
  Screenshot shot;
  std::istringstream in(ppm);
  std::string magic;
  int maximum = 0;
  in >> magic >> shot.width >> shot.height >> maximum;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more would eat
  // pixel bytes that happen to equal a space or a line feed.
  in.get();
  // A picture of another kind comes back empty, with width 0, so the caller's check of the width
  // stops the test.
  if (magic != "P6" || maximum != 255) return {};
  shot.rgb = ppm.substr(std::size_t(in.tellg()));
  // With fewer bytes than the header promises, dark() would read past the end.
  if (shot.rgb.size() < std::size_t(shot.width) * std::size_t(shot.height) * 3) return {};
  return shot;
}

class Drawing : public WithoutWindowManager {
 protected:
  void SetUp() override {
    WithoutWindowManager::SetUp();
    // Stops when the base SetUp failed fatally, as its return alone does not end this one.
    if (HasFatalFailure()) return;
    window = openTopLevel(kWindow);
    screen->fillRect(window, {0, 0, kWindow.width, kWindow.height}, kWhite);
  }
  // What the server shows, once it has done what was sent.
  std::vector<Pixel> shown(const Rect& r) {
    settle();
    return probe->pixels(window, r.x, r.y, r.width, r.height);
  }
  Pixel at(int x, int y) { return shown({x, y, 1, 1}).at(0); }
  display::NativeWindow window = 0;
};

TEST_F(Drawing, FontLineIsAbout16Pixels) {
  const display::FontMetrics metrics = screen->fontMetrics();
  EXPECT_GE(metrics.height, 14);
  EXPECT_LE(metrics.height, 16);
  EXPECT_GT(metrics.ascent, metrics.height / 2);
  EXPECT_LT(metrics.ascent, metrics.height);
  EXPECT_GE(metrics.externalLeading, 0);
  EXPECT_EQ(metrics.averageWidth, screen->textWidth("x"));
  RecordProperty("height", metrics.height);
  RecordProperty("ascent", metrics.ascent);
  RecordProperty("average_width", metrics.averageWidth);
}

TEST_F(Drawing, WidthsAddUpByteByByte) {
  const std::string_view text = "Allez \xE0 G\xE9n\xE9ral puis Lecture !";
  int sum = 0;
  // The view has length 1 because a lone char has no terminator. Equal sums mean that no kerning
  // is applied between neighbours and that one byte is one character.
  for (char c : text) sum += screen->textWidth(std::string_view(&c, 1));
  EXPECT_EQ(screen->textWidth(text), sum);
  EXPECT_EQ(screen->textWidth(""), 0);
  EXPECT_GT(screen->textWidth("\xE9"), 0);
  EXPECT_GT(screen->textWidth("W"), screen->textWidth("i"));
}

TEST_F(Drawing, TextInkLiesInsideItsMeasuredBox) {
  const std::string_view text = "Allez \xE0 G\xE9n\xE9ral puis Lecture !";
  const int x = 7;
  const int y = 11;
  const int width = screen->textWidth(text);
  const display::FontMetrics metrics = screen->fontMetrics();
  screen->drawText(window, x, y, text, kBlack, true, kWhite, true, {0, 0, kWindow.width, kWindow.height});
  settle();
  // The picture is taken by another program from the root window, so it checks what is on the
  // screen independently of the probe.
  const Screenshot shot = parsePpm(tool("import -window root -depth 8 ppm:-"));
  ASSERT_EQ(shot.width, 640);

  // These start inverted, so a window without ink fails the checks on left and right instead of
  // passing.
  int left = kWindow.width;
  int right = -1;
  int top = kWindow.height;
  int bottom = -1;
  const int underline = y + metrics.ascent + 1;
  for (int j = 0; j < kWindow.height; ++j)
    for (int i = 0; i < kWindow.width; ++i) {
      // The underline's row is left out of the bounds: it runs over the full measured width and
      // would hide text drawn too narrow or too wide.
      if (j == underline || !shot.dark(kWindow.x + i, kWindow.y + j)) continue;
      left = std::min(left, i);
      right = std::max(right, i);
      top = std::min(top, j);
      bottom = std::max(bottom, j);
    }
  EXPECT_GE(left, x);
  EXPECT_LE(left, x + 2);
  EXPECT_LT(right, x + width);
  EXPECT_GT(right, x + width - metrics.averageWidth) << "the text is drawn narrower than measured";
  EXPECT_GE(top, y);
  EXPECT_LT(bottom, y + metrics.height);

  // The underline spans exactly the measured width.
  for (int i = 0; i < width; ++i) EXPECT_TRUE(shot.dark(kWindow.x + x + i, kWindow.y + underline)) << i;
  // The pixels just before and just after the underline must be light, which fixes its length to
  // the exact pixel.
  EXPECT_FALSE(shot.dark(kWindow.x + x - 1, kWindow.y + underline));
  EXPECT_FALSE(shot.dark(kWindow.x + x + width, kWindow.y + underline));
  RecordProperty("text_width", width);
  RecordProperty("ink", std::to_string(left) + ".." + std::to_string(right) + " x " + std::to_string(top) +
                            ".." + std::to_string(bottom));
}

TEST_F(Drawing, OpaqueTextFillsItsBoxOnly) {
  screen->fillRect(window, {0, 0, 200, 60}, kRed);
  const int width = screen->textWidth("ii");
  const int height = screen->fontMetrics().height;
  screen->drawText(window, 10, 10, "ii", kBlack, true, kWhite, false, {0, 0, 200, 60});
  // The box is half open: its last pixel is at 10 + width - 1 and 10 + height - 1, and the pixels
  // at 10 + width and 10 + height must still be red. The points chosen are corners, where the
  // letters leave no ink.
  EXPECT_EQ(at(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(at(10 + width - 1, 10 + height - 1), 0xFFFFFFFFu);
  EXPECT_EQ(at(10 + width, 10), 0xFFFF0000u);
  EXPECT_EQ(at(10, 10 + height), 0xFFFF0000u);
  EXPECT_EQ(at(9, 10), 0xFFFF0000u);
  screen->drawText(window, 100, 10, "ii", kBlack, false, kWhite, false, {0, 0, 200, 60});
  EXPECT_EQ(at(100, 10), 0xFFFF0000u) << "a transparent text filled its box";
}

TEST_F(Drawing, BytesWithoutCharacterShowAnOutlinedBox) {
  const int average = screen->fontMetrics().averageWidth;
  // The null byte needs its length spelled out; a view made from the literal alone would be empty
  // and measure 0.
  for (std::string_view code : {std::string_view("\x81"), std::string_view("\x09"), std::string_view("\x7F"),
                                std::string_view("\0", 1), std::string_view("\x9D")})
    EXPECT_EQ(screen->textWidth(code), average) << int(static_cast<unsigned char>(code[0]));

  const display::FontMetrics metrics = screen->fontMetrics();
  screen->drawText(window, 10, 10, "\x81", kBlack, true, kWhite, false, {0, 0, 100, 60});
  const std::vector<Pixel> cell = shown({10, 10, average, metrics.height});
  const auto dark = [&](int i, int j) { return cell[std::size_t(j * average + i)] == 0xFF000000u; };
  // The cell is read from the point where the text was drawn, so its rows count from the top of
  // the line: the ascent fills rows 0 to ascent - 1, and the last of them is the baseline.
  const int baseline = metrics.ascent - 1;
  int sides = 0;
  // Adds 1 for each row where both column 1 and column average - 2 are black, so a single upright
  // stroke does not count.
  for (int j = 0; j < metrics.height; ++j) sides += dark(1, j) && dark(average - 2, j);
  EXPECT_GE(sides, metrics.ascent / 2) << "two upright sides";
  EXPECT_TRUE(dark(average / 2, baseline)) << "a bottom edge on the baseline";
  EXPECT_FALSE(dark(average / 2, baseline - 2)) << "hollow";
  EXPECT_FALSE(dark(0, baseline)) << "a gap before the next glyph";
}

TEST_F(Drawing, TextIsClipped) {
  screen->drawText(window, 10, 10, "WWWW", kBlack, true, kWhite, true, {0, 0, 200, 200});
  // The unclipped drawing is the reference. The clipped one must match it pixel for pixel inside x
  // 20 to 29 and y 12 to 17, so clipping may not shift or reshape the letters, underline or
  // background.
  const std::vector<Pixel> full = shown({0, 0, 200, 40});
  screen->fillRect(window, {0, 0, 200, 40}, kRed);
  const Rect clip{20, 12, 10, 6};
  screen->drawText(window, 10, 10, "WWWW", kBlack, true, kWhite, true, clip);
  const std::vector<Pixel> clipped = shown({0, 0, 200, 40});
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 200; ++i) {
      const bool inside = i >= clip.x && i < clip.x + clip.width && j >= clip.y && j < clip.y + clip.height;
      const std::size_t k = std::size_t(j * 200 + i);
      ASSERT_EQ(clipped[k], inside ? full[k] : 0xFFFF0000u) << i << "," << j;
    }
}

TEST_F(Drawing, PutPixelsLeaveTransparentOnesUndrawn) {
  screen->fillRect(window, {0, 0, 50, 50}, kRed);
  // Alpha decides, not colour: 0x00FFFFFF has white in its colour bytes but alpha 0, so the red
  // beneath must stay.
  const std::vector<Pixel> icon = {0xFF0000FF, 0x00FFFFFF, 0xFF00FF00, 0x00000000};
  screen->putPixels(window, 5, 5, 2, 2, icon.data());
  EXPECT_EQ(shown({5, 5, 2, 2}), (std::vector<Pixel>{0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000}));
}

TEST_F(Drawing, CopyMovesPixelsWithoutExposure) {
  screen->fillRect(window, {0, 0, 100, 100}, kWhite);
  screen->fillRect(window, {10, 40, 5, 5}, kRed);
  // Source and destination overlap. The red square moves from rows 40 to 44 up to rows 24 to 28,
  // and its old place receives the white rows from 56 on.
  screen->copyArea(window, {0, 16, 100, 84}, 0, -16);
  EXPECT_EQ(at(10, 24), 0xFFFF0000u);
  EXPECT_EQ(at(10, 40), 0xFFFFFFFFu);
  // Copying from outside the window reports nothing either.
  screen->copyArea(window, {0, 0, kWindow.width, kWindow.height}, 0, -kWindow.height / 2);
  for (const display::Event& event : collect(300))
    EXPECT_NE(event.kind, display::EventKind::Expose) << "a copy was reported as lost pixels";
}

}  // namespace
}  // namespace x11test
