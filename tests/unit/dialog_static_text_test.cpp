// Static text: rows within its box, colours from its parent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/text_wrap.h"
#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGrey = 0xFFC0C0C0;
// The parent's background as GRAY_BRUSH paints it, so a pixel of this colour shows that the
// control left its parent's surface untouched there.
constexpr std::uint32_t kParent = 0xFF808080;

// This flag and the press count live outside the fixture because a window procedure is a plain
// function. The fixture's constructor resets both, so no test inherits them from the one before.
bool transparentText = false;
int parentPresses = 0;

// Answers the control's colour request when transparentText is set: the light grey brush it
// returns fills the control, and TRANSPARENT keeps the glyph cells from painting over it.
// Otherwise DefWindowProc gives the default colours.
LRESULT parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) ++parentPresses;
  if (message == WM_CTLCOLOR && transparentText) {
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH));
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class StaticTextTest : public ::testing::Test {
 public:
  StaticTextTest() {
    transparentText = false;
    parentPresses = 0;
    WNDCLASS c;
    c.windowProc = parentProcedure;
    c.background = GetStockObject(GRAY_BRUSH);
    c.className = "Test.Parent";
    RegisterClass(&c);
    // A popup at (100, 100); a child placed at (10, 10) in it starts at screen pixel (110, 110),
    // the origin that the pixel checks count from.
    parent = CreateWindow("Test.Parent", "", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr, 0, nullptr);
  }

  HWND makeText(const char* text, int width, int height) {
    HWND control = CreateWindow("STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, width, height, parent,
                                reinterpret_cast<HMENU>(-1), 0, nullptr);
    ShowWindow(parent, SW_SHOW);
    // Empties the queue so that pending paint messages are carried out before a test reads pixels.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    return control;
  }

  // Whether anything but the background colour lies in a text row of the
  // control, within the character columns [first, last).
  bool rowInked(int row, int last, std::uint32_t background, int first = 0) {
    // A text row is 16 pixels high and a column 8 wide. Row 1 with last = 5 covers x 110 to 149
    // and y 126 to 141.
    for (int y = 0; y < 16; ++y)
      for (int x = first * 8; x < last * 8; ++x)
        if (desktop.screen().pixel(110 + x, 110 + row * 16 + y) != background) return true;
    return false;
  }

  testing_support::DesktopFixture desktop;
  HWND parent = nullptr;
};

struct WrapCase {
  const char* text;
  int width;
  std::vector<std::string> rows;
};

TEST_F(StaticTextTest, RowsBreakAtLineBreaksThenBlanksThenInsideWords) {
  // Widths are in pixels at 8 per character, so 40 holds five. "abc de" would need 48 and breaks
  // at its blank, and the blanks at a break are dropped. A final line break adds an empty row, and
  // width 0 does not wrap.
  const std::vector<WrapCase> cases = {
      {"abc de fgh", 40, {"abc", "de", "fgh"}},
      {"abcde fgh", 40, {"abcde", "fgh"}},
      {"abcdefghij", 40, {"abcde", "fghij"}},
      {"ab   cd", 40, {"ab", "cd"}},
      {"ab\ncd", 400, {"ab", "cd"}},
      {"ab\r\ncd", 400, {"ab", "cd"}},
      {"ab\n", 400, {"ab", ""}},
      {"", 40, {""}},
      {"abcdefghij", 0, {"abcdefghij"}},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(win::wrapText(c.text, c.width), c.rows) << c.text << " in " << c.width;
}

TEST_F(StaticTextTest, OpaqueByDefaultTransparentOnRequest) {
  makeText("Bonjour", 80, 16);
  EXPECT_EQ(desktop.screen().pixel(110, 110), kWhite);
  EXPECT_TRUE(rowInked(0, 7, kWhite));
  DestroyWindow(parent);

  // Must be set before the new control paints, since the parent reads it when asked for the
  // colours.
  transparentText = true;
  parent = CreateWindow("Test.Parent", "", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr, 0, nullptr);
  makeText("Bonjour", 80, 16);
  EXPECT_EQ(desktop.screen().pixel(110, 110), kGrey);
  EXPECT_TRUE(rowInked(0, 7, kGrey));
}

TEST_F(StaticTextTest, WhatFallsBelowTheBoxIsNotShown) {
  // The box has room for two rows of 16; "fgh" would be the third, starting at y = 110 + 32 = 142.
  makeText("abc de fgh", 40, 32);
  EXPECT_TRUE(rowInked(0, 5, kWhite));
  EXPECT_TRUE(rowInked(1, 5, kWhite));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(desktop.screen().pixel(110 + x, 142 + y), kParent);
}

TEST_F(StaticTextTest, TextIsShownAsItIsAndPressesGoToTheParent) {
  HWND control = makeText("R&D", 80, 16);
  char text[8];
  GetWindowText(control, text, sizeof text);
  EXPECT_STREQ(text, "R&D");
  // Looks at the third column alone: were the ampersand taken as an access key mark, only "RD"
  // would be drawn and this column would stay blank.
  EXPECT_TRUE(rowInked(0, 3, kWhite, 2)) << "three glyphs, the ampersand among them";
  desktop.screen().click(desktop.screen().millis() + 10, 115, 115);
  // Ends the loop below 40 ms after the click, by which time the press has been delivered.
  desktop.screen().call(desktop.screen().millis() + 50, [] { PostQuitMessage(0); });
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  EXPECT_EQ(parentPresses, 1);
}

}  // namespace
