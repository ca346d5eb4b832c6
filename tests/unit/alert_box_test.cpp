// The alert on the memory screen: 8 x 16 font, 32 x 32 icons, 640 x 480.

#include "screen/alert_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/standard_icons.h"
#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

constexpr HINSTANCE kInstance = 7;
constexpr std::uint32_t kGrey = 0xFFC0C0C0;
constexpr const char* kMissingFile = "Le fichier est introuvable :|tonebell.txt";

struct Seen {
  int mainPaints = 0;
  std::vector<UINT> keyMessages;  // keyboard messages that got past the alert's own cases
};
// Global because a window procedure is a plain function with no access to the fixture.
Seen seen;

// Key messages are noted before the default handling. WM_CLOSE stops here, since DefWindowProc
// would destroy the window; WM_PAINT goes on to it, which validates the window so that the paint
// does not come again.
LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) seen.keyMessages.push_back(message);
  if (message == WM_PAINT) ++seen.mainPaints;
  if (message == WM_CLOSE) return 0;
  return DefWindowProc(window, message, wParam, lParam);
}

// PeekMessage returns false once the queue is empty, so the loop ends where GetMessage would wait.
// Characters that TranslateMessage posts for a key are picked up by later rounds.
void deliverAll() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

RECT rectOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

// In screen coordinates, as the scripted pointer events need them.
POINT centreOf(HWND window) {
  const RECT r = rectOf(window);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class AlertBoxTest : public ::testing::Test {
 public:
  // Member initializers have run by now, so the desktop exists. The alert's class is registered
  // from the main window's class, which must be filled in first.
  AlertBoxTest() {
    // The global outlives the fixture, so what the test before left in it goes before the new
    // window gets messages.
    seen = {};
    WNDCLASS main;
    main.style = CS_HREDRAW | CS_VREDRAW;
    main.windowProc = procedure;
    main.instance = kInstance;
    main.cursor = LoadCursor(0, IDC_ARROW);
    main.background = GetSysColorBrush(COLOR_WINDOW);
    main.className = "Test.Main";
    RegisterClass(&main);
    AlertBox::registerClass(main);
    mainWindow =
        CreateWindow("Test.Main", "Main", WS_OVERLAPPEDWINDOW, 10, 100, 400, 400, nullptr, nullptr, kInstance, nullptr);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    deliverAll();
    // Showing the window caused a first paint; the tests count from after it.
    seen = {};
  }

  auto& screen() { return desktop.screen(); }
  // Script times are absolute. A test that shows several alerts sets start again from the clock
  // before each one, since the alert before has used up time.
  std::uint32_t at(std::uint32_t ms) const { return start + ms; }

  // The alert holds the mouse capture while it is open.
  static HWND alert() { return GetCapture(); }
  // Buttons are found by their control number, counted from 1; the text has -1.
  static HWND button(int number) { return GetDlgItem(alert(), number); }

  void key(std::uint32_t ms, int virtualKey, int character = -1, unsigned modifiers = 0) {
    screen().keyPress(at(ms), virtualKey, character, modifiers);
  }

  // The button's place can be asked for only once the alert is open, so a scripted call looks it
  // up and sets the click one millisecond later.
  void clickButtonAt(std::uint32_t ms, int number) {
    screen().call(at(ms), [this, ms, number] {
      const POINT c = centreOf(button(number));
      screen().click(at(ms + 1), c.x, c.y);
    });
  }

  // Declared before start, whose initializer reads this desktop's clock.
  testing_support::DesktopFixture desktop;
  HWND mainWindow = nullptr;
  std::uint32_t start = desktop.screen().millis();
};

TEST_F(AlertBoxTest, TheMissingFileAlertLiesWhereTheLayoutSays) {
  bool checked = false;
  // show returns only when the alert is answered, so everything is scheduled beforehand: the
  // checks run at 10 ms while it is open, and Return closes it at 20 ms. A failing ASSERT leaves
  // just this lambda, so the key still comes; checked proves that the lambda ran.
  screen().call(at(10), [&] {
    checked = true;
    const display::MemoryWindow* popup = screen().topPopup();
    ASSERT_NE(popup, nullptr);
    // Centred on the screen: (640 - 300) / 2 = 170 and (480 - 104) / 2 = 188.
    EXPECT_EQ(popup->area.x, 170);
    EXPECT_EQ(popup->area.y, 188);
    EXPECT_EQ(popup->area.width, 300);
    EXPECT_EQ(popup->area.height, 104);

    POINT origin{0, 0};
    ClientToScreen(alert(), &origin);
    RECT client;
    GetClientRect(alert(), &client);
    // The client area lies 4 pixels inside the window on each side: 170 + 4 = 174 and 300 - 8 =
    // 292.
    EXPECT_EQ(origin.x, 174);
    EXPECT_EQ(origin.y, 192);
    EXPECT_EQ(client.right, 292);
    EXPECT_EQ(client.bottom, 96);

    const RECT text = rectOf(GetDlgItem(alert(), -1));
    // The icon takes 48 pixels beside a margin of 4, which puts the text at 52. Its width is 28
    // characters of 8 pixels plus 8, its height two lines of 16.
    EXPECT_EQ(text.left, 174 + 52);
    EXPECT_EQ(text.top, 192 + 8);
    EXPECT_EQ(text.right - text.left, 232);
    EXPECT_EQ(text.bottom - text.top, 32);
    const RECT ok = rectOf(button(1));
    EXPECT_EQ(ok.left, 174 + 118);
    EXPECT_EQ(ok.top, 192 + 48);
    // Four characters of label plus two, at 8 pixels each, make 48.
    EXPECT_EQ(ok.right - ok.left, 48);
    EXPECT_EQ(ok.bottom - ok.top, 24);
    EXPECT_EQ(button(2), nullptr);
    EXPECT_EQ(GetFocus(), button(1));

    // The exclamation mark at (12, 14) on light grey, and grey around everything.
    const std::uint32_t* icon = standardIconPixels(IDI_EXCLAMATION);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Pixels with alpha 0 let the grey through; the others are drawn opaque.
        const std::uint32_t p = icon[y * 32 + x];
        ASSERT_EQ(screen().pixel(174 + 12 + x, 192 + 14 + y), (p >> 24) ? (p | 0xFF000000u) : kGrey) << x << "," << y;
      }
    EXPECT_EQ(screen().pixel(174 + 2, 192 + 2), kGrey);
    EXPECT_EQ(screen().pixel(174 + 200, 192 + 90), kGrey);
    // The text is drawn without a background of its own: grey between the glyphs' ink and past its end.
    bool inked = false;
    // Covers the first line alone, 28 characters wide and 16 pixels high. The point checked 2
    // pixels past its end is still inside the text control, which is 232 wide.
    for (int x = 0; x < 28 * 8; ++x)
      for (int y = 0; y < 16; ++y) inked = inked || screen().pixel(174 + 52 + x, 192 + 8 + y) != kGrey;
    EXPECT_TRUE(inked);
    EXPECT_EQ(screen().pixel(174 + 52, 192 + 8), kGrey);
    EXPECT_EQ(screen().pixel(174 + 52 + 28 * 8 + 2, 192 + 12), kGrey);
  });
  screen().keyPress(at(20), VK_RETURN, '\r');
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 1);
  EXPECT_TRUE(checked);
  EXPECT_EQ(screen().topPopup(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// One step of a script: a key pressed, or a click on a button's centre.
struct Step {
  // Used only when clickOn is 0; a character of -1 stands for a key that types nothing.
  int key = 0;
  int character = -1;
  unsigned modifiers = 0;
  int clickOn = 0;
};
constexpr Step kReturn{VK_RETURN, '\r'};
constexpr Step kSpace{VK_SPACE, ' '};
constexpr Step kEsc{VK_ESCAPE, 27};
constexpr Step kTab{VK_TAB, '\t'};
constexpr Step click(int number) { return {0, -1, 0, number}; }

struct ResultCase {
  const char* name;
  const char* labels;
  int defaultButton;
  std::vector<Step> steps;
  int expected;
};

TEST_F(AlertBoxTest, KeysAndClicksGiveTheButtonsNumber) {
  // Esc gives 2, the value of IDCANCEL, even when OK is the one button. With default 0 no button
  // has the focus: Return is ignored, the first Tab goes to A, the second to B, and the next
  // Return gives 2. Shift+Tab from the same state goes to the last button, 3.
  const std::vector<ResultCase> cases = {
      {"Return on OK", " OK ", 1, {kReturn}, 1},
      {"Space on OK", " OK ", 1, {kSpace}, 1},
      {"click on OK", " OK ", 1, {click(1)}, 1},
      {"Esc on OK", " OK ", 1, {kEsc}, 2},
      {"Esc on Oui|Non", "Oui|Non", 1, {kEsc}, 2},
      {"click on Non", "Oui|Non", 1, {click(2)}, 2},
      {"Return on the default Non", "Oui|Non", 2, {kReturn}, 2},
      {"Right then Return", "Oui|Non", 1, {{VK_RIGHT}, kReturn}, 2},
      {"Tab then Space", "Oui|Non", 1, {kTab, kSpace}, 2},
      {"Tab round to the first", "Oui|Non", 1, {kTab, kTab, kReturn}, 1},
      {"Alt+N chooses _Non", "_Oui|_Non", 1, {{'N', 'n', display::ModAlt}}, 2},
      {"nine labels, the eighth clicked", "1|2|3|4|5|6|7|8|9", 1, {click(8)}, 8},
      {"default 0: Return does nothing, Tab moves on", "A|B|C", 0, {kReturn, kTab, kTab, kReturn}, 2},
      {"default 0: Shift+Tab reaches the last", "A|B|C", 0, {{VK_TAB, '\t', display::ModShift}, kReturn}, 3},
  };
  for (const ResultCase& c : cases) {
    // The script of this case counts from where the alert before it stopped the clock.
    start = screen().millis();
    std::uint32_t ms = 10;
    for (const Step& step : c.steps) {
      if (step.clickOn) clickButtonAt(ms, step.clickOn);
      else key(ms, step.key, step.character, step.modifiers);
      // Steps lie 10 ms apart, which leaves room for the click that clickButtonAt sets 1 ms after
      // its call.
      ms += 10;
    }
    EXPECT_EQ(AlertBox::show(1, kMissingFile, std::int16_t(c.defaultButton), c.labels), c.expected) << c.name;
    EXPECT_EQ(screen().topPopup(), nullptr) << c.name;
  }
}

TEST_F(AlertBoxTest, NoLabelShowsNothing) {
  const std::size_t windows = screen().windows().size();
  // Labels without a single character give -1 at once, so no key is scripted to close an alert.
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, ""), -1);
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, "|"), -1);
  EXPECT_EQ(screen().windows().size(), windows);
}

TEST_F(AlertBoxTest, NineLabelsMakeEightButtons) {
  screen().call(at(10), [] {
    EXPECT_NE(button(8), nullptr);
    EXPECT_EQ(button(9), nullptr);
  });
  // With eight buttons Esc still gives 2, the same number as the second button.
  screen().keyPress(at(20), VK_ESCAPE, 27);
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, "1|2|3|4|5|6|7|8|9"), 2);
}

TEST_F(AlertBoxTest, DefaultZeroMarksAndFocusesNoButton) {
  screen().call(at(10), [] {
    // Without a default button the focus stays on the alert window itself, which is why Return at
    // 20 ms chooses nothing and Tab at 40 ms reaches the first button.
    EXPECT_EQ(GetFocus(), alert());
    for (int number = 1; number <= 2; ++number)
      EXPECT_EQ(GetWindowStyle(button(number)) & BS_DEFPUSHBUTTON, 0u) << number;
  });
  screen().keyPress(at(20), VK_RETURN, '\r');
  screen().call(at(30), [] { EXPECT_NE(alert(), nullptr) << "Return with no focused button does nothing"; });
  screen().keyPress(at(40), VK_TAB, '\t');
  screen().call(at(50), [] { EXPECT_EQ(GetFocus(), button(1)); });
  screen().keyPress(at(60), VK_ESCAPE, 27);
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 0, "Oui|Non"), 2);
}

TEST_F(AlertBoxTest, IconKindsWithoutAnIconLeaveNoRoom) {
  for (std::int16_t kind : {std::int16_t(0), std::int16_t(6), std::int16_t(-3)}) {
    start = screen().millis();
    screen().call(at(10), [kind] {
      RECT client;
      GetClientRect(alert(), &client);
      // 48 less than the 292 with an icon; the text moves left by the same amount, from 52 to 4.
      EXPECT_EQ(client.right, 244) << kind;
      POINT origin{0, 0};
      ClientToScreen(alert(), &origin);
      EXPECT_EQ(rectOf(GetDlgItem(alert(), -1)).left - origin.x, 4) << kind;
    });
    screen().keyPress(at(20), VK_RETURN, '\r');
    EXPECT_EQ(AlertBox::show(kind, kMissingFile, 1, " OK "), 1);
  }
}

TEST_F(AlertBoxTest, KindFiveShowsTheProgramsIcon) {
  static std::uint32_t pixels[32 * 32];
  // Every third pixel is transparent. As 32 is no multiple of 3, the pattern shifts from row to
  // row, so an icon drawn one row or one column off would not match.
  for (int i = 0; i < 32 * 32; ++i) pixels[i] = i % 3 ? 0xFF102030u : 0u;
  SetProgramIcon(32, 32, pixels);
  screen().call(at(10), [this] {
    POINT origin{0, 0};
    ClientToScreen(alert(), &origin);
    for (int i = 0; i < 32 * 32; ++i)
      ASSERT_EQ(screen().pixel(origin.x + 12 + i % 32, origin.y + 14 + i / 32), pixels[i] ? pixels[i] : kGrey);
  });
  screen().keyPress(at(20), VK_RETURN, '\r');
  EXPECT_EQ(AlertBox::show(5, kMissingFile, 1, " OK "), 1);
}

TEST_F(AlertBoxTest, ALastBarAddsAnEmptyRow) {
  screen().call(at(10), [] {
    RECT client;
    GetClientRect(alert(), &client);
    // Two lines and the empty one after the last bar: (3 + 4) x 16 = 112.
    EXPECT_EQ(client.bottom, (3 + 4) * 16);
    const RECT text = rectOf(GetDlgItem(alert(), -1));
    EXPECT_EQ(text.bottom - text.top, 3 * 16);
  });
  screen().keyPress(at(20), VK_RETURN, '\r');
  EXPECT_EQ(AlertBox::show(1, "Ligne un|Ligne deux|", 1, " OK "), 1);
}

TEST_F(AlertBoxTest, EscapesShowABarAndOneBackslash) {
  screen().call(at(10), [] {
    char text[64];
    GetWindowText(GetDlgItem(alert(), -1), text, sizeof text);
    // The text reaches show as a\|b\\c: the first backslash makes the bar an ordinary character,
    // the second pair shows as one backslash.
    EXPECT_STREQ(text, "a|b\\c");
    RECT client;
    GetClientRect(alert(), &client);
    // 92 is the least height. Had the bar split the text, two lines would give (2 + 4) x 16 = 96.
    EXPECT_EQ(client.bottom, 3 * 16 + 44) << "one line";
  });
  screen().keyPress(at(20), VK_RETURN, '\r');
  EXPECT_EQ(AlertBox::show(1, "a\\|b\\\\c", 1, " OK "), 1);
}

TEST_F(AlertBoxTest, AReleaseOffTheButtonChoosesNothingComingBackDoes) {
  POINT on;
  POINT off;
  // on and off are filled in by this call, since the button exists only while the alert is open;
  // the pointer events are scheduled from there.
  screen().call(at(5), [&] {
    on = centreOf(button(1));
    // The button is 48 wide, so 60 left of its centre is 36 past its edge.
    off = {on.x - 60, on.y};  // still on the alert, beside the button
    screen().buttonDown(at(10), display::Button::Left, on.x, on.y);
    screen().pointerMove(at(20), off.x, off.y);
    screen().buttonUp(at(30), display::Button::Left, off.x, off.y);
    screen().buttonDown(at(50), display::Button::Left, on.x, on.y);
    screen().pointerMove(at(60), off.x, off.y);
    screen().pointerMove(at(70), on.x, on.y);
    screen().buttonUp(at(80), display::Button::Left, on.x, on.y);
  });
  // Each sample falls between two pointer events: pressed at 15, moved off at 25, released outside
  // at 40, pressed again at 55, off at 65 and back on at 75. The button shows as pushed only while
  // it is held with the pointer over it. -1 would mean that the alert had closed; the release at
  // 80 is the one that chooses.
  std::vector<LRESULT> states;
  for (std::uint32_t ms : {15u, 25u, 40u, 55u, 65u, 75u})
    screen().call(at(ms), [&] { states.push_back(alert() ? SendMessage(button(1), BM_GETSTATE, 0, 0) : -1); });
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 1);
  EXPECT_EQ(states, (std::vector<LRESULT>{BST_PUSHED, 0, 0, BST_PUSHED, 0, BST_PUSHED}))
      << "open and released at 40 ms: the first release chose nothing";
}

TEST_F(AlertBoxTest, PressesOffTheButtonsDoNothing) {
  // Three places that are not a button: the alert's own text, the screen above the main window,
  // and the main window left of the alert. The check at 100 ms comes after all three clicks.
  screen().call(at(5), [this] {
    const RECT text = rectOf(GetDlgItem(alert(), -1));
    screen().click(at(10), text.left + 5, text.top + 5);
    screen().click(at(40), 20, 20);    // the bare screen
    screen().click(at(70), 100, 300);  // the main window
  });
  screen().call(at(100), [] { EXPECT_NE(alert(), nullptr); });
  screen().keyPress(at(110), VK_ESCAPE, 27);
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 2);
  // Keys passed on to the main window might still be waiting in its queue, so it is emptied before
  // the check.
  deliverAll();
  EXPECT_TRUE(seen.keyMessages.empty());
}

TEST_F(AlertBoxTest, AKeyTypedJustBeforeDoesNotChoose) {
  // Due at the current time, before the alert opens, so this Return must not press OK; Esc at 20
  // ms gives the result, 2 instead of 1.
  screen().keyPress(at(0), VK_RETURN, '\r');
  screen().call(at(10), [] { EXPECT_NE(alert(), nullptr); });
  screen().keyPress(at(20), VK_ESCAPE, 27);
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 2);
  // It was delivered to the main window before the alert opened.
  EXPECT_EQ(seen.keyMessages, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(AlertBoxTest, AltF4AndAltDoNotCloseIt) {
  // DefWindowProc turns Alt+F4 into WM_CLOSE and a lone Alt into menu mode; neither may close the
  // alert or take the focus from OK, as Return must still give 1.
  screen().keyPress(at(10), VK_F4, -1, display::ModAlt);
  screen().keyPress(at(20), VK_MENU, -1, display::ModAlt);
  screen().call(at(30), [this] {
    EXPECT_NE(alert(), nullptr);
    EXPECT_NE(screen().topPopup(), nullptr);
  });
  screen().keyPress(at(40), VK_RETURN, '\r');
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 1);
}

TEST_F(AlertBoxTest, KeysWhileOpenStayWithTheAlert) {
  // Default 0 leaves the focus on the alert and 1 puts it on a button, so keys are tried along
  // both paths. Letters, the digit and F1 choose nothing; the result comes from Esc.
  for (std::int16_t defaultButton : {std::int16_t(0), std::int16_t(1)}) {
    start = screen().millis();
    screen().typeText(at(10), "abc9");
    screen().keyPress(at(100), VK_F1);
    screen().keyPress(at(110), VK_ESCAPE, 27);
    EXPECT_EQ(AlertBox::show(1, kMissingFile, defaultButton, "Oui|Non"), 2);
    deliverAll();
    EXPECT_TRUE(seen.keyMessages.empty()) << defaultButton;
  }
}

TEST_F(AlertBoxTest, TheWindowBeneathWaitsAndGetsItsPixelsBack) {
  HDC dc = GetDC(mainWindow);
  // Text across the part of the main window that the alert covers.
  for (int row = 0; row < 10; ++row) TextOut(dc, 150, 60 + row * 16, "Tonebell joue la melodie", 24);
  std::vector<std::uint32_t> before;
  // The alert's window rectangle, 300 x 104 at (170, 188), read before it opens.
  for (int y = 188; y < 292; ++y)
    for (int x = 170; x < 470; ++x) before.push_back(screen().pixel(x, y));

  screen().expose(at(10), {11, 120, 100, 100});  // a part the alert does not cover
  // The exposed part needs a paint, but the main window must not get it while the alert is open.
  screen().call(at(20), [] { EXPECT_EQ(seen.mainPaints, 0); });
  screen().keyPress(at(30), VK_RETURN, '\r');
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 1);

  // Read before deliverAll and with no paint counted, so the pixels were put back by the alert and
  // not redrawn by the main window.
  std::vector<std::uint32_t> after;
  for (int y = 188; y < 292; ++y)
    for (int x = 170; x < 470; ++x) after.push_back(screen().pixel(x, y));
  EXPECT_TRUE(after == before) << "the pixels under the alert are back";
  EXPECT_EQ(seen.mainPaints, 0);
  deliverAll();
  EXPECT_EQ(seen.mainPaints, 1) << "the waiting repaint comes after the alert";
}

TEST_F(AlertBoxTest, EverythingWaitingIsDeliveredFirst) {
  PostMessage(mainWindow, WM_USER, 0, 0);
  InvalidateRect(mainWindow, nullptr, true);
  // The invalidated window has been painted by the time the alert is open, so show handles waiting
  // messages first.
  screen().call(at(10), [] { EXPECT_EQ(seen.mainPaints, 1); });
  screen().keyPress(at(20), VK_RETURN, '\r');
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 1);
  MSG msg;
  // PM_NOREMOVE just looks: neither the posted WM_USER nor a paint may be left for the main
  // window.
  EXPECT_FALSE(PeekMessage(&msg, mainWindow, 0, 0, PM_NOREMOVE));
}

TEST_F(AlertBoxTest, AQuitMessageIsIgnored) {
  // WM_QUIT would end an ordinary message loop; here Return at 20 ms must still reach the button
  // and give 1.
  screen().call(at(10), [] { PostQuitMessage(0); });
  screen().keyPress(at(20), VK_RETURN, '\r');
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 1);
}

TEST_F(AlertBoxTest, WithoutItsClassNothingIsMadeAndTheResultIsZero) {
  // The class name ends in the instance number, kInstance. Without the class show returns 0 at
  // once, unlike the -1 for empty labels, so no script is needed.
  UnregisterClass("Tonebell.Alert.7", kInstance);
  const std::size_t windows = screen().windows().size();
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 0);
  EXPECT_EQ(screen().windows().size(), windows);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(AlertBoxTest, AnAlertLeftByAnExceptionDoesNotBlockTheNext) {
  // Nothing is scripted to answer this alert, so the display throws ScriptEnded out of show. The
  // second call must open and take Esc as if the first had closed normally.
  EXPECT_THROW(AlertBox::show(1, kMissingFile, 1, " OK "), display::ScriptEnded);
  start = screen().millis();
  screen().keyPress(at(10), VK_ESCAPE, 27);
  EXPECT_EQ(AlertBox::show(1, kMissingFile, 1, " OK "), 2);
}

}  // namespace
