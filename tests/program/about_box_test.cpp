// The About box on the memory screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/about_box.h"
#include "main_window/main_window.h"
#include "app/program_classes.h"
#include "platform/win/desktop_state.h"
#include "platform/win/standard_icons.h"
#include "platform/win/win.h"
#include "screen/text_console.h"
#include "support/desktop_fixture.h"

namespace {

// Top-level windows have no parent and are passed over, so what is gathered is the text of the
// controls inside a box.
std::vector<std::string> childTexts(const char* className) {
  std::vector<std::string> texts;
  for (HWND w : win::allWindows())
    if (w->parent && w->windowClass->name == className) texts.push_back(w->text);
  return texts;
}

TEST(AboutBox, ShowsNameAndAddressWithOneButtonAndLeavesTheConsole) {
  testing_support::DesktopFixture fixture;
  ProgramClasses::registerAll(1);
  MainWindow::open();
  TextConsole::setUp(MainWindow::handle(), MainWindow::surface());
  // Gives the area some inked pixels, so that the comparison at the end has more than a blank
  // window to restore.
  TextConsole::printLine("texte sous la bo\xEEte");
  auto& screen = fixture.screen();
  // The whole screen is stored row by row, so pixel (x, y) is at y * 640 + x in the final
  // comparison.
  const std::vector<display::Pixel> before = [&] {
    std::vector<display::Pixel> pixels;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(screen.pixel(x, y));
    return pixels;
  }();

  std::vector<std::string> statics;
  std::vector<std::string> buttons;
  bool informationIcon = false;
  const std::uint32_t start = screen.millis();
  // AboutBox returns once the box is closed, so what happens meanwhile is scheduled beforehand:
  // the look at the open box at 100 ms, Return at 200 ms. A failed ASSERT in here leaves just this
  // lambda; the flag then stays false and the test fails further down as well.
  screen.call(start + 100, [&] {
    statics = childTexts("STATIC");
    buttons = childTexts("BUTTON");
    const display::MemoryWindow* alert = screen.topPopup();
    ASSERT_NE(alert, nullptr);
    // The icon's pixels at (12, 14) of the client area, inside the 4-pixel frame.
    const std::uint32_t* icon = standardIconPixels(IDI_ASTERISK);
    informationIcon = true;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const std::uint32_t p = icon[y * 32 + x];
        // Pixels with zero alpha are skipped, since the box shows through them. The others are
        // compared as opaque colours.
        if ((p >> 24) && screen.pixel(alert->area.x + 4 + 12 + x, alert->area.y + 4 + 14 + y) != (p | 0xFF000000u))
          informationIcon = false;
      }
  });
  screen.keyPress(start + 200, VK_RETURN, 13);
  AboutBox();

  ASSERT_EQ(statics.size(), 1u);
  EXPECT_NE(statics[0].find("Vexalune: Tonebell 1"), std::string::npos);
  EXPECT_NE(statics[0].find("www.vexalune.example"), std::string::npos);
  EXPECT_EQ(statics[0].find("https://"), std::string::npos);
  // Comparing whole lists checks the label and that there is one button.
  EXPECT_EQ(buttons, (std::vector<std::string>{"Orvande"}));
  EXPECT_TRUE(informationIcon);
  EXPECT_EQ(screen.topPopup(), nullptr);
  std::size_t differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (screen.pixel(x, y) != before[std::size_t(y * 640 + x)]) ++differing;
  EXPECT_EQ(differing, 0u) << "the screen under the box is back as it was";
}

// On two monitors the box is centred on the one that holds the main window,
// not on the primary one nor across both.
TEST(AboutBox, CentredOnTheMonitorOfTheMainWindow) {
  testing_support::DesktopFixture fixture(1280, 480);
  auto& screen = fixture.screen();
  // The main window is expected on the left monitor, whose centre is (320, 240). Centring across
  // both would give x = 640, and on the right one x = 960.
  screen.setMonitors({{640, 0, 640, 480}, {0, 0, 640, 480}});
  ProgramClasses::registerAll(1);
  MainWindow::open();
  TextConsole::setUp(MainWindow::handle(), MainWindow::surface());
  display::Rect box;
  const std::uint32_t start = screen.millis();
  screen.call(start + 100, [&] {
    const display::MemoryWindow* alert = screen.topPopup();
    ASSERT_NE(alert, nullptr);
    // The area is copied while the box is open, because the box is gone when AboutBox returns.
    box = alert->area;
  });
  screen.keyPress(start + 200, VK_RETURN, 13);
  AboutBox();
  const int centreX = box.x + box.width / 2;
  const int centreY = box.y + box.height / 2;
  // One pixel either way allows for the halving of odd sizes.
  EXPECT_GE(centreX, 319);
  EXPECT_LE(centreX, 321);
  EXPECT_GE(centreY, 239);
  EXPECT_LE(centreY, 241);
}

}  // namespace
