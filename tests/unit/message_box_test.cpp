// The platform's message boxes on the memory screen.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/standard_icons.h"
#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

constexpr std::uint32_t kCaptionBlue = 0xFF000080;
constexpr std::uint32_t kGrey = 0xFFC0C0C0;

// Counts the WM_USER and WM_PAINT that reach the main window; a count still at 0 while a box is
// open shows that the box held them back.
int otherMessages = 0;

LRESULT otherProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER || message == WM_PAINT) ++otherMessages;
  return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a shown main window with its queue drained. With a screen, MessageBox returns
// only once it is answered, so a test first schedules its input and checks on the memory screen,
// then makes the call, and they run while the box waits.
class MessageBoxTest : public ::testing::Test {
 public:
  MessageBoxTest() {
    otherMessages = 0;
    WNDCLASS c;
    c.windowProc = otherProcedure;
    c.background = GetSysColorBrush(COLOR_WINDOW);
    c.className = "Test.Main";
    RegisterClass(&c);
    mainWindow =
        CreateWindow("Test.Main", "Main", WS_OVERLAPPEDWINDOW, 10, 100, 400, 400, nullptr, nullptr, 0, nullptr);
    ShowWindow(mainWindow, SW_SHOW);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    // Draining the queue can deliver the window's first WM_PAINT, which the procedure counts, so
    // the count goes back to zero here.
    otherMessages = 0;
  }

  auto& screen() { return desktop.screen(); }
  std::uint32_t at(std::uint32_t ms) { return start + ms; }
  // The box holds the focus on one of its buttons while it is open.
  static HWND box() { return GetParent(GetFocus()); }

  void clickButton(std::uint32_t ms, int id) {
    // The box does not exist yet when this is called, so the button is looked up at `ms` and
    // clicked in its middle 1 ms later. `ms` and `id` are captured by value because the lambda
    // runs after this function has returned.
    screen().call(at(ms), [this, ms, id] {
      RECT r;
      GetWindowRect(GetDlgItem(box(), id), &r);
      screen().click(at(ms + 1), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
  }

  testing_support::DesktopFixture desktop;
  // Reads the clock of `desktop`, so it must stay declared after it: members are initialised in
  // the order of their declaration.
  std::uint32_t start = desktop.screen().millis();
  HWND mainWindow = nullptr;
};

struct Case {
  const char* name;
  UINT type;
  // Runs before the box opens, so it can only schedule input, not look at the box.
  std::function<void(MessageBoxTest&)> script;
  int answer;
};

// Presses come 10 ms apart, so Tab then Return fall at 10 and 20. A character of -1 goes with keys
// that type none, and `modifiers` applies to each key of the list.
void keys(MessageBoxTest& t, std::vector<std::pair<int, int>> pressed, unsigned modifiers = 0) {
  std::uint32_t ms = 10;
  for (auto [key, character] : pressed) {
    t.screen().keyPress(t.at(ms), key, character, modifiers);
    ms += 10;
  }
}

TEST_F(MessageBoxTest, AnswersByKeyAndClick) {
  const UINT ok = MB_OK | MB_ICONHAND;
  const UINT yesNo = MB_YESNO | MB_ICONHAND | MB_TASKMODAL;
  const std::vector<Case> cases = {
      {"OK: Return", ok,
       [](MessageBoxTest& t) {
         keys(t, {{VK_RETURN, '\r'}});
       },
       IDOK},
      {"OK: Esc", ok,
       [](MessageBoxTest& t) {
         keys(t, {{VK_ESCAPE, 27}});
       },
       IDOK},
      {"OK: Space", ok,
       [](MessageBoxTest& t) {
         keys(t, {{VK_SPACE, ' '}});
       },
       IDOK},
      {"OK: click", ok, [](MessageBoxTest& t) { t.clickButton(10, IDOK); }, IDOK},
      {"Yes/No: Return gives the first", yesNo,
       [](MessageBoxTest& t) {
         keys(t, {{VK_RETURN, '\r'}});
       },
       IDYES},
      {"Yes/No: Esc", yesNo,
       [](MessageBoxTest& t) {
         keys(t, {{VK_ESCAPE, 27}});
       },
       IDNO},
      {"Yes/No: N", yesNo,
       [](MessageBoxTest& t) {
         // The mnemonic of "&Non" works without Alt.
         keys(t, {{'N', 'n'}});
       },
       IDNO},
      {"Yes/No: Alt+O", yesNo,
       [](MessageBoxTest& t) {
         // O is the mnemonic of "&Oui", the label of the button that answers IDYES.
         keys(t, {{'O', 'o'}}, display::ModAlt);
       },
       IDYES},
      {"Yes/No: Tab then Return", yesNo,
       [](MessageBoxTest& t) {
         // The focus starts on Yes; Tab moves it to No, and Return then presses the focused
         // button.
         keys(t, {{VK_TAB, '\t'}, {VK_RETURN, '\r'}});
       },
       IDNO},
      {"Yes/No: Right then Space", yesNo,
       [](MessageBoxTest& t) {
         keys(t, {{VK_RIGHT, -1}, {VK_SPACE, ' '}});
       },
       IDNO},
      {"Yes/No: click on Non", yesNo, [](MessageBoxTest& t) { t.clickButton(10, IDNO); }, IDNO},
      {"Yes/No: Alt+F4 is No", yesNo,
       [](MessageBoxTest& t) {
         keys(t, {{VK_F4, -1}}, display::ModAlt);
       },
       IDNO},
  };
  for (const Case& c : cases) {
    // The screen's clock has moved on through the earlier cases, so the script's offsets must
    // count from the present time.
    start = screen().millis();
    c.script(*this);
    EXPECT_EQ(MessageBox(mainWindow, "Stop ?", nullptr, c.type), c.answer) << c.name;
    EXPECT_EQ(screen().topPopup(), nullptr) << c.name;
  }
}

TEST_F(MessageBoxTest, CentredCaptionedWithTheStopIcon) {
  // These checks run at 10 while the box is open, and the Esc at 20 closes it. A failed ASSERT
  // leaves only this lambda, so the box is still answered.
  screen().call(at(10), [this] {
    const display::MemoryWindow* popup = screen().topPopup();
    ASSERT_NE(popup, nullptr);
    // Twice the left edge plus the width is 640 for a centred box. An odd width cannot split
    // evenly, hence the tolerance: 301 wide at x = 169 gives 639.
    EXPECT_LE(std::abs(2 * popup->area.x + popup->area.width - 640), 1);
    EXPECT_LE(std::abs(2 * popup->area.y + popup->area.height - 480), 1);
    char caption[32];
    GetWindowText(box(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Erreur");
    EXPECT_EQ(screen().pixel(popup->area.x + popup->area.width / 2, popup->area.y + 4 + 2), kCaptionBlue);

    POINT origin{0, 0};
    ClientToScreen(box(), &origin);
    EXPECT_EQ(origin.y - popup->area.y, 4 + GetSystemMetrics(SM_CYCAPTION)) << "the strip lies above the client area";
    const std::uint32_t* icon = standardIconPixels(IDI_HAND);
    for (int i = 0; i < 32 * 32; ++i) {
      const std::uint32_t p = icon[i];
      // The icon is stored row by row and drawn 16 pixels into the client area, so i = 33 is
      // column 1 of row 1. A pixel with any alpha must show fully opaque; one with none leaves the
      // grey of the box.
      ASSERT_EQ(screen().pixel(origin.x + 16 + i % 32, origin.y + 16 + i / 32), (p >> 24) ? (p | 0xFF000000u) : kGrey);
    }
    RECT client;
    GetClientRect(box(), &client);
    for (int id : {IDYES, IDNO}) {
      RECT r;
      GetWindowRect(GetDlgItem(box(), id), &r);
      EXPECT_GE(r.left, origin.x);
      // The client rectangle starts at 0,0, so its right and bottom are sizes and need the screen
      // origin added.
      EXPECT_LE(r.right, origin.x + client.right);
      EXPECT_LE(r.bottom, origin.y + client.bottom);
      char label[8];
      GetWindowText(GetDlgItem(box(), id), label, sizeof label);
      EXPECT_STREQ(label, id == IDYES ? "&Oui" : "&Non");
    }
  });
  screen().keyPress(at(20), VK_ESCAPE, 27);
  EXPECT_EQ(MessageBox(mainWindow, "Stop ?", nullptr, MB_YESNO | MB_ICONHAND | MB_TASKMODAL), IDNO);
}

TEST_F(MessageBoxTest, ACaptionOfItsOwnAndALongTextThatWraps) {
  std::string text;
  // 40 words of 4 characters make 160, meant to be too long for one row.
  for (int i = 0; i < 40; ++i) text += "mot ";
  screen().call(at(10), [this] {
    char caption[32];
    GetWindowText(box(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Tonebell");
    const display::MemoryWindow* popup = screen().topPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_LE(popup->area.width, 640);
    RECT rows;
    // The text is the child with id -1; its height shows whether it wrapped.
    GetWindowRect(GetDlgItem(box(), -1), &rows);
    EXPECT_GE(rows.bottom - rows.top, 2 * 16) << "more than one row";
  });
  screen().keyPress(at(20), VK_RETURN, '\r');
  EXPECT_EQ(MessageBox(nullptr, text.c_str(), "Tonebell", MB_OK), IDOK);
}

TEST_F(MessageBoxTest, EverythingElseWaitsAndThePixelsComeBack) {
  HDC dc = GetDC(mainWindow);
  // Drawn straight to the window and not from a WM_PAINT handler, so a repaint would not bring
  // this text back. Only restored pixels can match `before`.
  for (int row = 0; row < 20; ++row) TextOut(dc, 0, row * 16, "Tonebell joue la melodie du fichier texte", 41);
  std::vector<std::uint32_t> before;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) before.push_back(screen().pixel(x, y));

  PostMessage(mainWindow, WM_USER, 0, 0);
  screen().call(at(10), [this] {
    // One message was posted before the box opened and this one comes while it is open, together
    // with a pending repaint; none of them may reach the main window before the answer.
    PostMessage(mainWindow, WM_USER, 0, 0);
    InvalidateRect(mainWindow, nullptr, true);
  });
  screen().call(at(20), [] { EXPECT_EQ(otherMessages, 0); });
  screen().keyPress(at(30), VK_RETURN, '\r');
  EXPECT_EQ(MessageBox(mainWindow, "Stop ?", nullptr, MB_YESNO | MB_ICONHAND | MB_TASKMODAL), IDYES);
  EXPECT_EQ(otherMessages, 0);

  // Drops the repaint asked for above. Otherwise the final drain would deliver a WM_PAINT as well
  // and the count would be 3, not the 2 posted WM_USER.
  ValidateRect(mainWindow, nullptr);
  std::vector<std::uint32_t> after;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) after.push_back(screen().pixel(x, y));
  EXPECT_TRUE(after == before);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(otherMessages, 2);
}

TEST_F(MessageBoxTest, WithoutAScreenTheTextGoesToStandardError) {
  platform::stopDesktop();
  testing::internal::CaptureStderr();
  // With no desktop there is nobody to answer, so the call returns 0 at once; the default caption
  // becomes the prefix of the line.
  EXPECT_EQ(MessageBox(nullptr, "Erreur fatale de Tonebell -012", nullptr, MB_OK | MB_ICONHAND), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Erreur: Erreur fatale de Tonebell -012\n");
}

}  // namespace
