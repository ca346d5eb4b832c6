// The fatal error box on the memory screen: its one line says what failed
// and ends with the number; OK ends the process with its low 8 bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main_window/program_end.h"
#include "platform/win/desktop_state.h"
#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

struct FatalCase {
  const char* name;
  int errorNumber;
  std::string cause;  // Windows-1252
  std::string number;
  int status;
};

// A case shows as its name, the same in every build, not as its bytes.
void PrintTo(const FatalCase& c, std::ostream* out) { *out << c.name; }

class FatalErrorBox : public testing::TestWithParam<FatalCase> {};

TEST_P(FatalErrorBox, NamesTheCauseAndEndsWithTheNumber) {
  const FatalCase& c = GetParam();
  testing_support::DesktopFixture fixture;
  auto& screen = fixture.screen();
  std::string title;
  std::string text;
  int lines = 0;
  screen.call(screen.millis() + 100, [&] {
    if (const display::MemoryWindow* box = screen.topPopup()) title = box->title;
    for (HWND w : win::allWindows())
      if (w->parent && w->windowClass->name == "STATIC") {
        text = w->text;
        lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
      }
  });
  screen.keyPress(screen.millis() + 200, VK_RETURN, 13);
  int status = -1;
  try {
    fatalError(c.errorNumber);
  } catch (const testing_support::ProcessExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(title, "Erreur");
  EXPECT_EQ(lines, 1) << text;
  EXPECT_EQ(text.rfind("Erreur fatale de Tonebell : ", 0), 0u) << text;
  EXPECT_NE(text.find(c.cause), std::string::npos) << text;
  ASSERT_GE(text.size(), 5u);
  EXPECT_EQ(text.substr(text.size() - 5), " " + c.number) << text;
  EXPECT_EQ(status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Program, FatalErrorBox,
    testing::Values(FatalCase{"LastLineWithoutLineEnd", 62, "n'a pas de fin de ligne", " 062", 62},
                    FatalCase{"CardFileUnreadable", -2, "tonebell.txt ne peut \xEAtre ouvert ou lu", "-002", 254},
                    FatalCase{"NoMemoryForTheMenu", -8, "m\xE9moire pour le menu", "-008", 248},
                    FatalCase{"NoMainWindow", -12, "fen\xEAtre principale", "-012", 244},
                    FatalCase{"StopAsked", -128, "arr\xEAt demand\xE9", "-128", 128}),
    [](const testing::TestParamInfo<FatalCase>& param) { return param.param.name; });

// A number the program does not raise still shows in the same form.
TEST(FatalErrorText, AnyOtherNumberKeepsItsSignAndThreeDigits) {
  testing_support::DesktopFixture fixture;
  auto& screen = fixture.screen();
  std::string text;
  screen.call(screen.millis() + 100, [&] {
    for (HWND w : win::allWindows())
      if (w->parent && w->windowClass->name == "STATIC") text = w->text;
  });
  screen.keyPress(screen.millis() + 200, VK_RETURN, 13);
  EXPECT_THROW(fatalError(7), testing_support::ProcessExit);
  EXPECT_EQ(text, "Erreur fatale de Tonebell  007");
}

}  // namespace
