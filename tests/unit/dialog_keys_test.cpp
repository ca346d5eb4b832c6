// The dialog keyboard interface on the memory screen.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

struct Command {
  int id;
  HWND control;
  bool operator==(const Command&) const = default;
};
// Global because the window procedure is a plain function; emptied by the fixture's constructor
// and again before each case of the table.
std::vector<Command> commands;
std::vector<UINT> dialogKeys;  // keyboard messages delivered to the dialog itself

LRESULT dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) commands.push_back({LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
  // The range takes in key presses, releases and characters. Keys that IsDialogMessage has used up
  // are not dispatched, so they do not show here.
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) dialogKeys.push_back(message);
  return DefWindowProc(window, message, wParam, lParam);
}

struct Key {
  int virtualKey;
  int character;
  unsigned modifiers;
};

class DialogKeysTest : public ::testing::Test {
 public:
  DialogKeysTest() {
    commands.clear();
    dialogKeys.clear();
    WNDCLASS c;
    c.windowProc = dialogProcedure;
    c.className = "Test.Dialog";
    RegisterClass(&c);
    dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "Test.Dialog", "", WS_POPUP, 100, 100, 300, 100, nullptr, nullptr, 0,
                            nullptr);
    // A label with a mnemonic but no command of its own; the table uses its T to show that such a
    // letter chooses nothing.
    CreateWindow("STATIC", "&Texte", WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 4, 200, 16, dialog,
                 reinterpret_cast<HMENU>(-1), 0, nullptr);
    const char* labels[] = {"&Oui", "&Non", "&Annuler"};
    // The ids are 1, 2 and 3 from left to right, and only the first button starts as the default.
    // The second has the same id as IDCANCEL.
    for (int i = 0; i < 3; ++i)
      buttons.push_back(CreateWindow(
          "BUTTON", labels[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
          4 + 70 * i, 40, 64, 24, dialog, reinterpret_cast<HMENU>(std::intptr_t(i + 1)), 0, nullptr));
    ShowWindow(dialog, SW_SHOW);
    // The tests start with the focus on the dialog itself, on none of the buttons.
    SetFocus(dialog);
  }

  // Plays the keys 10 ms apart from the present virtual time and returns 10 ms after the last, so
  // it can be called again within a test.
  void type(const std::vector<Key>& keys) {
    std::uint32_t at = desktop.screen().millis() + 10;
    for (const Key& k : keys) {
      desktop.screen().keyPress(at, k.virtualKey, k.character, k.modifiers);
      at += 10;
    }
    desktop.screen().call(at, [] { PostQuitMessage(0); });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
  }

  testing_support::DesktopFixture desktop;
  HWND dialog = nullptr;
  std::vector<HWND> buttons;
};

constexpr Key kReturn{VK_RETURN, '\r', 0};
constexpr Key kTab{VK_TAB, '\t', 0};
constexpr Key kBackTab{VK_TAB, '\t', display::ModShift};

struct Case {
  const char* name;
  int focusBefore;  // button number, 0 for the dialog itself
  std::vector<Key> keys;
  std::vector<int> commandIds;
  int focusAfter;
};

TEST_F(DialogKeysTest, KeysActOnTheButtons) {
  // Moves go round in a ring: three Tabs from button 1 pass 2 and 3 and return to 1. Return
  // prefers the focused button and falls back on the default one, leaving the focus where it was.
  // A mnemonic works with or without Alt, and moves the focus to its button besides sending the
  // command. Esc sends IDCANCEL but leaves the focus alone.
  const std::vector<Case> cases = {
      {"Return gives the focused button", 2, {kReturn}, {2}, 2},
      {"Return without focus gives the default", 0, {kReturn}, {1}, 0},
      {"Esc gives the cancel command", 3, {{VK_ESCAPE, 27, 0}}, {IDCANCEL}, 3},
      {"Tab from nowhere starts at the first", 0, {kTab}, {}, 1},
      {"Tab goes round", 1, {kTab, kTab, kTab}, {}, 1},
      {"Shift+Tab goes back round", 1, {kBackTab}, {}, 3},
      {"Shift+Tab from nowhere starts at the last", 0, {kBackTab}, {}, 3},
      {"Right and Down go forward", 1, {{VK_RIGHT, -1, 0}, {VK_DOWN, -1, 0}}, {}, 3},
      {"Left and Up go back", 1, {{VK_LEFT, -1, 0}, {VK_UP, -1, 0}}, {}, 2},
      {"Tab then Return", 1, {kTab, kReturn}, {2}, 2},
      {"Alt with a mnemonic chooses", 1, {{'N', 'n', display::ModAlt}}, {2}, 2},
      {"a mnemonic alone chooses", 1, {{'A', 'a', 0}}, {3}, 3},
      {"a letter that marks nothing", 1, {{'X', 'x', 0}, {'T', 't', display::ModAlt}}, {}, 1},
      {"Space is for the focused button", 2, {{VK_SPACE, ' ', 0}}, {2}, 2},
  };
  for (const Case& c : cases) {
    commands.clear();
    // The cases share one dialog, so the commands and the focus are set anew for each. Button
    // numbers start at 1, hence the subtraction.
    SetFocus(c.focusBefore ? buttons[std::size_t(c.focusBefore - 1)] : dialog);
    type(c.keys);
    std::vector<int> ids;
    for (const Command& command : commands) ids.push_back(command.id);
    EXPECT_EQ(ids, c.commandIds) << c.name;
    EXPECT_EQ(GetFocus(), c.focusAfter ? buttons[std::size_t(c.focusAfter - 1)] : dialog) << c.name;
  }
}

TEST_F(DialogKeysTest, CommandsNameTheirControl) {
  SetFocus(buttons[0]);
  type({kReturn, {VK_ESCAPE, 27, 0}});
  // The focus is on the first button throughout, yet Esc carries the handle of the second, because
  // its id is IDCANCEL.
  EXPECT_EQ(commands, (std::vector<Command>{{1, buttons[0]}, {IDCANCEL, buttons[1]}}))
      << "Esc names the control numbered 2, if there is one";
}

TEST_F(DialogKeysTest, ReturnWithNeitherFocusNorDefaultDoesNothing) {
  // Takes the default style from the only button that had it, while the focus is still on the
  // dialog.
  SendMessage(buttons[0], BM_SETSTYLE, BS_PUSHBUTTON, 0);
  type({kReturn});
  EXPECT_TRUE(commands.empty());
}

TEST_F(DialogKeysTest, HiddenAndDisabledButtonsAreSkipped) {
  EnableWindow(buttons[1], false);
  SetFocus(buttons[0]);
  type({kTab});
  EXPECT_EQ(GetFocus(), buttons[2]);
  // With the first hidden and the second disabled, one button remains, and Tab comes back to it.
  ShowWindow(buttons[0], SW_HIDE);
  type({kTab});
  EXPECT_EQ(GetFocus(), buttons[2]);
  type({{'N', 'n', display::ModAlt}});
  EXPECT_TRUE(commands.empty()) << "the disabled button's mnemonic does nothing";
}

TEST_F(DialogKeysTest, OtherKeysAreDeliveredAndOtherWindowsLeftAlone) {
  type({{'X', 'x', 0}});
  // No label has an X, so the key goes through the normal path to the focused dialog. The WM_CHAR
  // in the middle comes from TranslateMessage.
  EXPECT_EQ(dialogKeys, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));

  MSG other;
  // Return would press the default button if it were meant for this dialog; with no window in the
  // message it must be left to the caller.
  other.hwnd = nullptr;
  other.message = WM_KEYDOWN;
  other.wParam = VK_RETURN;
  EXPECT_FALSE(IsDialogMessage(dialog, &other));
  EXPECT_TRUE(commands.empty());
}

}  // namespace
