// Push buttons on the memory screen: their commands, their looks.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kFace = 0xFFC0C0C0;
constexpr std::uint32_t kShadow = 0xFF808080;
// The opaque form of RGB(0x12, 0x34, 0x56), the brush dialogProcedure returns for WM_CTLCOLOR. It
// differs from the dialog's light grey class background, so a pixel of this colour can only have
// come from that answer.
constexpr std::uint32_t kAround = 0xFF123456;

struct Command {
  int id;
  int code;
  HWND control;
  bool operator==(const Command&) const = default;
};
// Filled by dialogProcedure, which is a plain function and cannot reach the fixture's members. It
// outlives each test, so the fixture's constructor empties it.
std::vector<Command> commands;

LRESULT dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static HBRUSH around = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
  switch (message) {
    // The low word of wParam is the button's id, the high word the notification code, and lParam
    // the button's handle. A click on the second button is recorded as {2, BN_CLICKED, no}.
    case WM_COMMAND: commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)}); return 0;
    case WM_CTLCOLOR: return reinterpret_cast<LRESULT>(around);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

class ButtonTest : public ::testing::Test {
 public:
  ButtonTest() {
    commands.clear();
    WNDCLASS c;
    c.windowProc = dialogProcedure;
    c.background = GetStockObject(LTGRAY_BRUSH);
    c.className = "Test.Dialog";
    RegisterClass(&c);
    dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "Test.Dialog", "", WS_POPUP, 100, 100, 208, 108, nullptr, nullptr, 0,
                            nullptr);
    yes = CreateWindow("BUTTON", "&Oui", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 10, 64, 24, dialog,
                       reinterpret_cast<HMENU>(1), 0, nullptr);
    no = CreateWindow("BUTTON", "Non", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 90, 10, 64, 24, dialog,
                      reinterpret_cast<HMENU>(2), 0, nullptr);
    ShowWindow(dialog, SW_SHOW);
    // Lets the first painting happen, since some tests read pixels as their first step.
    runUntil(1);
  }

  auto& screen() { return desktop.screen(); }

  // Delivers messages until the virtual clock reaches ms past the start.
  void runUntil(std::uint32_t ms) {
    // The quit is itself an event on the virtual clock, so GetMessage returns zero at that moment
    // and the loop ends. The time counts from the start of the test, not from the previous call,
    // so successive calls need growing values.
    screen().call(start + ms, [] { PostQuitMessage(0); });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  // A pixel of a button, from its top-left corner.
  std::uint32_t at(HWND button, int x, int y) {
    RECT r;
    // The rectangle is in screen coordinates, as pixel expects, so the tests need not know how
    // wide the dialog's frame is.
    GetWindowRect(button, &r);
    return screen().pixel(r.left + x, r.top + y);
  }

  POINT centre(HWND button) {
    RECT r;
    GetWindowRect(button, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  testing_support::DesktopFixture desktop;
  // Must stay declared after desktop: members are initialised in order of declaration, and this
  // one reads the desktop's clock.
  std::uint32_t start = desktop.screen().millis();
  HWND dialog = nullptr;
  HWND yes = nullptr;
  HWND no = nullptr;
};

TEST_F(ButtonTest, AClickSendsTheCommandAndTakesTheFocus) {
  const POINT c = centre(no);
  // Input is only scheduled here; it reaches the button once runUntil turns the message loop.
  screen().click(start + 10, c.x, c.y);
  runUntil(50);
  EXPECT_EQ(commands, (std::vector<Command>{{2, BN_CLICKED, no}}));
  EXPECT_EQ(GetFocus(), no);
}

TEST_F(ButtonTest, OnlyAReleaseInsideClicks) {
  const POINT c = centre(yes);
  std::vector<LRESULT> states;
  auto state = [&] { states.push_back(SendMessage(yes, BM_GETSTATE, 0, 0)); };
  screen().buttonDown(start + 10, display::Button::Left, c.x, c.y);
  screen().call(start + 15, state);
  // The button is 24 pixels high, so 40 below its centre is 28 below its lower edge. The button
  // must still follow the pointer there, which is what the capture is for.
  screen().pointerMove(start + 20, c.x, c.y + 40);
  screen().call(start + 25, state);
  screen().buttonUp(start + 30, display::Button::Left, c.x, c.y + 40);
  runUntil(40);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(GetCapture(), nullptr);

  // The pointer leaves and comes back before the release: the button must look pushed again and
  // the click must count.
  screen().buttonDown(start + 50, display::Button::Left, c.x, c.y);
  screen().pointerMove(start + 60, c.x, c.y + 40);
  screen().pointerMove(start + 70, c.x, c.y);
  screen().call(start + 75, state);
  screen().buttonUp(start + 80, display::Button::Left, c.x, c.y);
  runUntil(90);
  EXPECT_EQ(states, (std::vector<LRESULT>{BST_PUSHED, 0, BST_PUSHED}));
  EXPECT_EQ(commands, (std::vector<Command>{{1, BN_CLICKED, yes}}));
}

TEST_F(ButtonTest, SpacePressedAndReleasedClicks) {
  SetFocus(no);
  screen().keyDown(start + 10, VK_SPACE, ' ');
  // The state is asked for between press and release, from inside the message loop.
  screen().call(start + 15, [&] { EXPECT_EQ(SendMessage(no, BM_GETSTATE, 0, 0), BST_PUSHED); });
  screen().keyUp(start + 20, VK_SPACE);
  runUntil(30);
  EXPECT_EQ(commands, (std::vector<Command>{{2, BN_CLICKED, no}}));

  // A release whose press it never saw does nothing.
  commands.clear();
  screen().keyUp(start + 40, VK_SPACE);
  runUntil(50);
  EXPECT_TRUE(commands.empty());
}

TEST_F(ButtonTest, DefaultPlainAndPressedLooks) {
  // The corners show the parent's brush; a black frame, doubled for the default.
  EXPECT_EQ(at(yes, 0, 0), kAround);
  EXPECT_EQ(at(yes, 1, 0), kBlack);
  EXPECT_EQ(at(yes, 1, 1), kBlack);
  EXPECT_EQ(at(yes, 2, 2), kWhite);
  EXPECT_EQ(at(no, 1, 0), kBlack);
  EXPECT_EQ(at(no, 1, 1), kWhite);
  // Column 62 of 0 to 63 lies just inside the right-hand frame, where a raised button has its
  // shadow. Pressing swaps the looks: the white edge at (1, 1) turns to shadow and this one to
  // plain face.
  EXPECT_EQ(at(no, 62, 12), kShadow);
  EXPECT_EQ(at(no, 30, 6), kFace);

  SendMessage(no, BM_SETSTATE, 1, 0);  // drawn at once
  EXPECT_EQ(at(no, 1, 1), kShadow);
  EXPECT_EQ(at(no, 62, 12), kFace);
  SendMessage(no, BM_SETSTATE, 0, 0);
  EXPECT_EQ(at(no, 1, 1), kWhite);

  // The default style moves from one button to the other, and the second black ring at (1, 1) must
  // move with it.
  SendMessage(no, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0);
  SendMessage(yes, BM_SETSTYLE, BS_PUSHBUTTON, 0);
  runUntil(10);
  EXPECT_EQ(at(no, 1, 1), kBlack);
  EXPECT_EQ(at(yes, 1, 1), kWhite);
}

TEST_F(ButtonTest, TheFocusedButtonLooksDefaultAndCarriesTheMark) {
  // "Oui" is 24 pixels wide: drawn from x = 20, y = 4; the mark runs from x = 18.
  EXPECT_EQ(at(yes, 18, 4), kFace);
  SetFocus(no);
  runUntil(10);
  EXPECT_EQ(at(no, 1, 1), kBlack);
  EXPECT_EQ(at(yes, 1, 1), kWhite) << "the default style gives way to the focused button";
  EXPECT_EQ(at(no, 18, 4), kBlack);
  // Black at 18 and face at 19: the mark is dotted, not a solid line.
  EXPECT_EQ(at(no, 19, 4), kFace);
  SetFocus(yes);
  runUntil(20);
  EXPECT_EQ(at(yes, 18, 4), kBlack);
  EXPECT_EQ(at(no, 18, 4), kFace);
  EXPECT_EQ(at(no, 1, 1), kWhite);
}

TEST_F(ButtonTest, TheMnemonicLetterIsUnderlined) {
  // Unfocused, so that no mark runs along the underline's row (4 + 13 + 1).
  for (int x = 20; x < 28; ++x) EXPECT_EQ(at(yes, x, 18), kBlack) << x;
  for (int x = 28; x < 44; ++x) EXPECT_EQ(at(yes, x, 18), kFace) << x;
  for (int x = 20; x < 44; ++x) EXPECT_EQ(at(no, x, 18), kFace) << x;
}

TEST_F(ButtonTest, ADisabledButtonIgnoresClicksAndSpace) {
  EnableWindow(no, false);
  const POINT c = centre(no);
  screen().buttonDown(start + 10, display::Button::Left, c.x, c.y);
  screen().call(start + 15, [&] {
    EXPECT_EQ(at(no, 1, 1), kWhite) << "never shown pressed";
    bool greyText = false;
    // The loops cover the label's 24 by 16 box. It must hold no black pixel and at least one in
    // the shadow colour, so an undrawn label fails too.
    for (int y = 4; y < 20; ++y)
      for (int x = 20; x < 44; ++x) {
        EXPECT_NE(at(no, x, y), kBlack);
        greyText = greyText || at(no, x, y) == kShadow;
      }
    EXPECT_TRUE(greyText);
  });
  screen().buttonUp(start + 20, display::Button::Left, c.x, c.y);
  runUntil(30);
  EXPECT_NE(GetFocus(), no);
  // Aims the Space key at the button as directly as a program can; still no command may come.
  SetFocus(no);
  screen().keyPress(start + 50, VK_SPACE, ' ');
  runUntil(60);
  EXPECT_TRUE(commands.empty());
}

}  // namespace
