// Where the alert's parts go.

#include "screen/alert_layout.h"

#include <gtest/gtest.h>

namespace {

// The same font, icon and screen sizes as on the memory screen of the alert box tests, so both
// expect the same numbers.
constexpr AlertMetrics kMetrics{8, 16, 32, 32, {0, 0, 640, 480}};

// Takes width and height, not the right and bottom edges that RECT holds.
void expectRect(const RECT& r, int left, int top, int width, int height, const char* what) {
  EXPECT_EQ(r.left, left) << what;
  EXPECT_EQ(r.top, top) << what;
  EXPECT_EQ(r.right - r.left, width) << what;
  EXPECT_EQ(r.bottom - r.top, height) << what;
}

TEST(AlertLayout, TheMissingFileAlert) {
  // Two lines of at most 28 characters, one label of 4, an icon. Width 28 x 8 + 20 + 48 = 292,
  // height (2 + 4) x 16 = 96, centred at (640 - 292) / 2 = 174 and (480 - 96) / 2 = 192. The
  // window adds 4 on each side.
  const AlertLayout layout = layOutAlert({2, 28, 4, 1, true}, kMetrics);
  expectRect(layout.client, 174, 192, 292, 96, "client");
  expectRect(layout.window, 170, 188, 300, 104, "window");
  EXPECT_EQ(layout.icon.x, 12);
  EXPECT_EQ(layout.icon.y, 14);
  expectRect(layout.text, 52, 8, 232, 32, "text");
  ASSERT_EQ(layout.buttons.size(), 1u);
  expectRect(layout.buttons[0], 118, 48, 48, 24, "button");
}

TEST(AlertLayout, CentredOnItsMonitor) {
  AlertMetrics right = kMetrics;
  // A monitor that starts at x = 640 moves the client and window rectangles; the button keeps its
  // place, being relative to the client area.
  right.monitor = {640, 0, 1280, 480};
  const AlertLayout layout = layOutAlert({2, 28, 4, 1, true}, right);
  expectRect(layout.client, 640 + 174, 192, 292, 96, "client");
  expectRect(layout.window, 640 + 170, 188, 300, 104, "window");
  expectRect(layout.buttons[0], 118, 48, 48, 24, "button, in the client area");
}

TEST(AlertLayout, OneLineSitsHalfARowLower) {
  const AlertLayout layout = layOutAlert({1, 28, 4, 1, true}, kMetrics);
  // Two lines put the button at 48; one line takes off a row of 16 and adds half a row: 48 - 16 +
  // 8 = 40.
  EXPECT_EQ(layout.buttons[0].top, 40);
  // (1 + 4) x 16 = 80 is less than 3 x 16 + 44.
  EXPECT_EQ(layout.client.bottom - layout.client.top, 92);
}

TEST(AlertLayout, WithoutIconTheTextStartsAtTheMargin) {
  const AlertLayout layout = layOutAlert({2, 28, 4, 1, false}, kMetrics);
  // B = (7 + 2) x 8 = 72; c = 28; width = 224 + 20.
  expectRect(layout.client, 198, 192, 244, 96, "client");
  expectRect(layout.text, 4, 8, 232, 32, "text");
  // 56 is the button's 48 and a gap of 8.
  EXPECT_EQ(layout.buttons[0].left, (244 - 56) / 2);
}

TEST(AlertLayout, ButtonRowWiderThanTheText) {
  // Three labels of 7: W = 9, B = (10 x 3 + 2) x 8 + 48 = 304; c = 38.
  const AlertLayout layout = layOutAlert({2, 10, 7, 3, true}, kMetrics);
  EXPECT_EQ(layout.client.right - layout.client.left, 38 * 8 + 48 + 20);
  ASSERT_EQ(layout.buttons.size(), 3u);
  // Each button is 72 wide with a gap of 8, so they start at 66, 146 and 226.
  const int x0 = (372 - 80 * 3) / 2;
  for (int k = 0; k < 3; ++k) expectRect(layout.buttons[std::size_t(k)], x0 + k * 80, 48, 72, 24, "button");
}

TEST(AlertLayout, EmptyLastLineAddsARow) {
  const AlertLayout two = layOutAlert({2, 5, 4, 1, false}, kMetrics);
  const AlertLayout three = layOutAlert({3, 5, 4, 1, false}, kMetrics);
  // Both heights, 96 and 112, are above the least height of 92, so the difference is one full row.
  EXPECT_EQ((three.client.bottom - three.client.top) - (two.client.bottom - two.client.top), 16);
  EXPECT_EQ(three.text.bottom - three.text.top, 48);
  EXPECT_EQ(three.buttons[0].top, 64);
}

}  // namespace
