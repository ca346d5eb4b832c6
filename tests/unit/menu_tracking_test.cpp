// The menu bar of a test window on the memory screen (8 x 16 font): drawing,
// tracking by mouse and keyboard, and the command a choice posts.

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/win/desktop.h"
#include "platform/win/desktop_state.h"
#include "platform/win/menu_bar.h"
#include "platform/win/menu_look.h"
#include "platform/win/win.h"
#include "support/desktop_fixture.h"

namespace {

// Pixels are compared as whole 32-bit values, alpha in the top byte and then red, green and blue,
// so the FF in front is part of each match. Blue lies behind a selected title or item, grey behind
// the other items.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kGrey = 0xFFC0C0C0;
constexpr std::uint32_t kBlue = 0xFF000080;
// The drop-down: a black line and a raised edge, then items 20 pixels high.
constexpr int kEdge = 2;
// The 16-pixel font leaves 2 pixels above and 2 below the text, and the underline test counts on
// the upper 2.
constexpr int kItemHeight = 20;

// What the window itself received. Keys and clicks used by a menu must not show up here, so the
// tests read an empty record as proof that the menu kept them.
struct Seen {
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  std::string typed;
  int clientClicks = 0;
};
// A window procedure is a plain function without access to the fixture, so the record is global.
// makeWindow clears it, and tests that run several rounds clear it again themselves.
Seen seen;

// Recording does not consume a message: each one still goes to DefWindowProc, which in Win32 is
// where a press on the bar or an Alt key turns into menu tracking.
LRESULT procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) seen.commands.emplace_back(wParam, lParam);
  if (message == WM_CHAR) seen.typed += char(wParam);
  if (message == WM_LBUTTONDOWN) ++seen.clientClicks;
  return DefWindowProc(window, message, wParam, lParam);
}

class MenuTrackingTest : public ::testing::Test {
 public:
  // The positions are taken now because some tests hide or minimize the window before they point
  // at it. The item's height is worked out without an open drop-down: from the bottom of the bar,
  // 2 pixels of edge, one item of 20 and half of the next make 32, the middle of the second item.
  MenuTrackingTest() {
    makeWindow();
    shownTitle[0] = titleCentre(0);
    shownTitle[1] = titleCentre(1);
    shownItem = {titleOnScreen(0).left + 20,
                 win::menuBarInNative(window).bottom + window->nativeArea.y + kEdge + kItemHeight + kItemHeight / 2};
  }

  // Besides the constructor, the test that restarts the desktop calls this for a second window, so
  // it builds everything anew, from the class to both menus.
  void makeWindow() {
    seen = {};
    WNDCLASS c;
    c.windowProc = procedure;
    c.background = GetSysColorBrush(COLOR_WINDOW);
    c.className = "Test.Menu";
    RegisterClass(&c);
    window = CreateWindow("Test.Menu", "Menus", WS_OVERLAPPEDWINDOW, 10, 100, 400, 400, nullptr, nullptr, 0,
                          nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    HMENU bar = CreateMenu();
    HMENU first = CreateMenu();
    HMENU second = CreateMenu();
    // With MF_POPUP the third argument is the handle of the submenu, not a command number. The
    // items below pass the numbers that the tests expect back in WM_COMMAND.
    AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(first), " &G\xE9n\xE9ral");
    AppendMenu(first, MF_STRING, 1, "&Lecture");
    AppendMenu(first, MF_STRING, 2, "&Fin");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(second), "&Aide");
    AppendMenu(second, MF_STRING, 5, "&Aide");
    AppendMenu(second, MF_STRING, 6, "A &Propos");
    SetMenu(window, bar);
    DrawMenuBar(window);
  }

  display::MemoryDisplay& screen() { return desktop.screen(); }

  // A program's message loop, until the time given.
  void runUntil(std::uint32_t ms) {
    // Times are absolute on the screen's clock, and input set up beforehand is played while the
    // loop waits. The quit message is what ends the loop, so events meant for a round must lie
    // before this time.
    screen().call(ms, [] { PostQuitMessage(0); });
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
      // WM_CHAR is made here from the key messages. Without it the record of typed text would stay
      // empty, and the tests that expect "y" or "z" would fail.
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

  // The boxes of the titles are relative to the window's own area, while the pointer and the
  // pixels use screen coordinates, so the area's origin is added.
  RECT titleOnScreen(int title) const {
    const RECT box = win::menuTitleBoxes(window)[std::size_t(title)];
    const display::Rect& area = window->nativeArea;
    return {box.left + area.x, box.top + area.y, box.right + area.x, box.bottom + area.y};
  }
  POINT titleCentre(int title) const {
    const RECT r = titleOnScreen(title);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // This measures the drop-down that is open at the moment of the call, so tests call it from
  // inside a timed callback. With none open it gives the screen's corner, outside the window made
  // at 10, 100, and a click there chooses nothing.
  POINT itemCentre(int item) {
    const display::MemoryWindow* popup = screen().topPopup();
    if (!popup) return {0, 0};
    return {popup->area.x + popup->area.width / 2, popup->area.y + kEdge + item * kItemHeight + kItemHeight / 2};
  }
  // At 200 pixels down the client area, this point is well below any drop-down of two items, which
  // is 44 high.
  POINT inClient() const {
    POINT p{200, 200};
    ClientToScreen(window, &p);
    return p;
  }
  void click(std::uint32_t at, POINT p) { screen().click(at, p.x, p.y); }
  // One pixel in from the corner there is no lettering, which starts 8 pixels into the box, so the
  // colour found is the background.
  bool titleLit(int title) {
    const RECT r = titleOnScreen(title);
    return screen().pixel(r.left + 1, r.top + 1) == kBlue;
  }
  // In Win32 the second parameter of WM_COMMAND is 0 for a menu and the control's handle
  // otherwise, so it is checked before the number is collected.
  std::vector<WPARAM> commandIds() const {
    std::vector<WPARAM> ids;
    for (const auto& [id, control] : seen.commands) {
      EXPECT_EQ(control, 0) << "a menu's command comes from no control";
      ids.push_back(id);
    }
    return ids;
  }

  // Declared first, so the desktop runs before the constructor's body makes a window on it, and
  // ends after the other members.
  testing_support::DesktopFixture desktop;
  HWND window = nullptr;
  // Where the titles and Général's second item are while the window shows
  // them, for pointing there once it does not.
  POINT shownTitle[2] = {};
  POINT shownItem = {};
};

TEST_F(MenuTrackingTest, ClickOnATitleThenOnAnItemPostsItsCommand) {
  struct Case {
    int title;
    int item;
    WPARAM id;
  };
  // The rounds share one window and a clock that keeps running, so each counts its times from the
  // present one. A menu left open or a title left lit by one round would upset the next.
  for (const Case c : {Case{0, 0, 1}, Case{0, 1, 2}, Case{1, 0, 5}, Case{1, 1, 6}}) {
    seen = {};
    const std::uint32_t t = screen().millis();
    click(t + 100, titleCentre(c.title));
    // The click on the item is set up only once the press at t + 100 has opened the menu, because
    // its position comes from the open drop-down. The callback refers to this round's variables,
    // which is sound as the loop below runs it before the round ends.
    screen().call(t + 200, [&] { click(t + 300, itemCentre(c.item)); });
    runUntil(t + 500);
    EXPECT_EQ(commandIds(), std::vector<WPARAM>{c.id}) << c.title << " " << c.item;
    EXPECT_EQ(screen().topPopup(), nullptr);
    EXPECT_FALSE(titleLit(c.title));
    EXPECT_EQ(seen.clientClicks, 0) << "clicks in a menu are the menu's own";
  }
}

TEST_F(MenuTrackingTest, APressOpensTheMenuBelowItsTitleAboveEverything) {
  click(100, titleCentre(1));
  screen().call(200, [&] {
    const display::MemoryWindow* popup = screen().topPopup();
    ASSERT_NE(popup, nullptr);
    const RECT title = titleOnScreen(1);
    EXPECT_EQ(popup->area.x, title.left);
    EXPECT_EQ(popup->area.y, win::menuBarInNative(window).bottom + window->nativeArea.y);
    // Two edges of 2 and two items of 20 make 44.
    EXPECT_EQ(popup->area.height, 2 * kEdge + 2 * kItemHeight);
    EXPECT_TRUE(titleLit(1));
    EXPECT_FALSE(titleLit(0));
    EXPECT_NE(GetCapture(), nullptr) << "the menu sees clicks anywhere";
    // The first Esc closes the drop-down and the second leaves the bar, so that the capture can be
    // checked as released after the loop.
    screen().keyPress(210, VK_ESCAPE, 27);
    screen().keyPress(220, VK_ESCAPE, 27);
  });
  runUntil(300);
  EXPECT_TRUE(seen.commands.empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

// The button goes down once and comes up once, with both moves in between. The item's position is
// read at 200, after the menu has changed, so it belongs to the second menu, and its second item
// has number 6.
TEST_F(MenuTrackingTest, DraggingFromTheTitleToAnItemChoosesItOnRelease) {
  const POINT title = titleCentre(0);
  screen().pointerMove(100, title.x, title.y);
  screen().buttonDown(100, display::Button::Left, title.x, title.y);
  screen().call(150, [&] {
    // Dragged over the other title first: its menu opens instead.
    const POINT other = titleCentre(1);
    screen().pointerMove(160, other.x, other.y);
  });
  screen().call(200, [&] {
    EXPECT_TRUE(titleLit(1));
    const POINT item = itemCentre(1);
    screen().pointerMove(210, item.x, item.y);
    screen().buttonUp(250, display::Button::Left, item.x, item.y);
  });
  runUntil(400);
  EXPECT_EQ(commandIds(), std::vector<WPARAM>{6});
}

TEST_F(MenuTrackingTest, AltAndTheTitlesLetterThenTheItemsLetterChoose) {
  struct Case {
    char title;  // typed with Alt held
    char item;   // typed then
    WPARAM id;
  };
  // Virtual-key codes of letters are the upper-case characters, so the key is raised while the
  // character keeps the case typed. Both 'g' and 'G' must therefore open the same menu.
  const auto key = [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; };
  // The last row uses one letter twice: the first 'a' opens the menu and the second chooses an
  // item in it. In "A &Propos" the access letter is the P after the ampersand, not the first
  // letter.
  for (const Case c : {Case{'g', 'f', 2}, Case{'G', 'L', 1}, Case{'a', 'p', 6}, Case{'a', 'a', 5}}) {
    seen = {};
    const std::uint32_t t = screen().millis();
    // Alt is held for the title's letter and released before the item's. That release must not
    // count as Alt pressed alone, which would close the menu just opened.
    screen().keyDown(t + 100, VK_MENU, -1, display::ModAlt);
    screen().keyPress(t + 110, key(c.title), c.title, display::ModAlt);
    screen().keyUp(t + 120, VK_MENU);
    screen().keyPress(t + 200, key(c.item), c.item);
    runUntil(t + 300);
    EXPECT_EQ(commandIds(), std::vector<WPARAM>{c.id}) << c.title << c.item;
    EXPECT_EQ(seen.typed, "") << "the keys of a menu are its own";
  }
}

TEST_F(MenuTrackingTest, AltAloneOrF10SelectTheBarAndTheArrowsAndReturnChoose) {
  screen().keyPress(100, VK_MENU, -1, display::ModAlt);
  screen().call(150, [&] {
    EXPECT_TRUE(titleLit(0));
    EXPECT_EQ(screen().topPopup(), nullptr) << "only the bar is selected";
  });
  screen().keyPress(200, VK_RIGHT);
  screen().call(250, [&] { EXPECT_TRUE(titleLit(1)); });
  // The first Down opens the menu on its first item and the second moves to the next, so Return
  // posts 6 and not 5.
  screen().keyPress(300, VK_DOWN);
  screen().keyPress(310, VK_DOWN);
  screen().keyPress(320, VK_RETURN, '\r');
  runUntil(400);
  EXPECT_EQ(commandIds(), std::vector<WPARAM>{6});

  // The choice has ended the tracking, so F10 starts afresh at the first title, although the
  // second was selected before.
  seen = {};
  screen().keyPress(500, VK_F10);
  screen().keyPress(510, VK_RETURN, '\r');  // opens Général on Lecture
  screen().keyPress(520, VK_DOWN);
  screen().keyPress(530, VK_DOWN);  // round to Lecture again
  screen().keyPress(540, VK_UP);    // back to Fin
  screen().call(550, [&] { EXPECT_NE(screen().topPopup(), nullptr); });
  screen().keyPress(560, VK_RETURN, '\r');
  runUntil(700);
  EXPECT_EQ(commandIds(), std::vector<WPARAM>{2});
}

// The open menu is the last of two, so Right has to go round to the first. Return then chooses at
// once, without a Down, because a menu reached by keys opens with its first item selected.
TEST_F(MenuTrackingTest, LeftAndRightMoveAnOpenMenuToTheNextTitle) {
  screen().keyPress(100, 'A', 'a', display::ModAlt);
  screen().keyPress(200, VK_RIGHT);  // round to Général, opened on Lecture
  screen().call(250, [&] {
    EXPECT_TRUE(titleLit(0));
    const display::MemoryWindow* popup = screen().topPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->area.x, titleOnScreen(0).left);
  });
  screen().keyPress(300, VK_RETURN, '\r');
  runUntil(400);
  EXPECT_EQ(commandIds(), std::vector<WPARAM>{1});
}

// Each Esc goes back one level, from the drop-down to the bar and from the bar to the window. The
// "x" typed between the two is swallowed and the "y" after them arrives, so the typed text is
// exactly "y".
TEST_F(MenuTrackingTest, EscClosesTheMenuThenLeavesTheBar) {
  screen().keyPress(100, 'G', 'g', display::ModAlt);
  screen().keyPress(200, VK_ESCAPE, 27);
  screen().call(250, [&] {
    EXPECT_EQ(screen().topPopup(), nullptr);
    EXPECT_TRUE(titleLit(0)) << "the bar is still selected";
  });
  screen().typeText(300, "x");  // no title has x: nothing
  screen().keyPress(400, VK_ESCAPE, 27);
  screen().typeText(500, "y");
  runUntil(600);
  EXPECT_FALSE(titleLit(0));
  EXPECT_TRUE(seen.commands.empty());
  EXPECT_EQ(seen.typed, "y") << "keys reach the window again once the menu is left";
}

TEST_F(MenuTrackingTest, EveryWayOfClosingWithoutAChoiceRunsNothing) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and get the fixture as
    // an argument.
    void (*close)(MenuTrackingTest&, std::uint32_t at);
  };
  const Case cases[] = {
      {"click outside", [](MenuTrackingTest& f, std::uint32_t at) { f.click(at, f.inClient()); }},
      {"click on the open title", [](MenuTrackingTest& f, std::uint32_t at) { f.click(at, f.titleCentre(0)); }},
      {"Esc twice",
       [](MenuTrackingTest& f, std::uint32_t at) {
         f.screen().keyPress(at, VK_ESCAPE, 27);
         f.screen().keyPress(at + 10, VK_ESCAPE, 27);
       }},
      {"Alt alone", [](MenuTrackingTest& f, std::uint32_t at) { f.screen().keyPress(at, VK_MENU, -1, display::ModAlt); }},
      {"F10", [](MenuTrackingTest& f, std::uint32_t at) { f.screen().keyPress(at, VK_F10); }},
  };
  for (const Case& c : cases) {
    seen = {};
    const std::uint32_t t = screen().millis();
    click(t + 100, titleCentre(0));
    c.close(*this, t + 200);
    // The state is looked at before the second click, which could otherwise close a menu that had
    // wrongly stayed open.
    screen().call(t + 300, [&] {
      EXPECT_EQ(screen().topPopup(), nullptr) << c.name;
      EXPECT_FALSE(titleLit(0)) << c.name;
      EXPECT_EQ(GetCapture(), nullptr) << c.name;
    });
    // This click and the "z" show that the window has its input back. In the first row the click
    // that closes the menu also lies in the client area, so a count of 2 would mean that the menu
    // had let it through.
    click(t + 400, inClient());
    screen().typeText(t + 450, "z");
    runUntil(t + 500);
    EXPECT_TRUE(seen.commands.empty()) << c.name;
    EXPECT_EQ(seen.clientClicks, 1) << c.name << ": only the click after the menu reaches the window";
    EXPECT_EQ(seen.typed, "z") << c.name;
  }
}

TEST_F(MenuTrackingTest, AClickOnTheBarWaitsUntilTheQueueIsTakenAgain) {
  click(100, titleCentre(0));
  // A command runs: it only polls the keyboard and throws mouse messages away.
  MSG m;
  // The press on the title is a non-client message, outside the range from WM_MOUSEFIRST to
  // WM_MOUSELAST. Discarding the mouse messages therefore leaves it in the queue, where it waits
  // for a loop that takes everything.
  while (GetCurrentTime() < 400) {
    while (PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    if (PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) DispatchMessage(&m);
    // Waits for a key or for the rest of the 400 ms, so the mouse does not end the wait.
    MsgWaitForMultipleObjects(0, nullptr, false, 400 - GetCurrentTime(), QS_KEY);
  }
  EXPECT_EQ(screen().topPopup(), nullptr) << "no menu while the command runs";
  // Looked at without being removed, since runUntil has to find this same message to open the
  // menu.
  EXPECT_TRUE(PeekMessage(&m, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE));

  screen().call(500, [&] {
    EXPECT_NE(screen().topPopup(), nullptr) << "the menu opens once the loop takes the click";
    EXPECT_TRUE(titleLit(0));
    click(510, itemCentre(1));
  });
  runUntil(600);
  EXPECT_EQ(commandIds(), std::vector<WPARAM>{2});
}

TEST_F(MenuTrackingTest, AccessLettersAreUnderlined) {
  click(100, titleCentre(0));
  screen().call(200, [&] {
    // " Général" in white on blue from 8 pixels into its box: the blank, then G.
    const RECT title = titleOnScreen(0);
    // The text starts 1 pixel below the top of the box, and the line is drawn 1 pixel below the
    // font's ascent.
    const int underline = title.top + 1 + display::MemoryDisplay::kAscent + 1;
    // Characters are 8 pixels wide, so the blank covers 8 to 15, G 16 to 23 and the next letter 24
    // to 31. Testing both neighbours shows that the line is exactly one character wide and that
    // the ampersand takes up no room.
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(screen().pixel(title.left + 8 + x, underline), kBlue) << "under the blank, " << x;
      EXPECT_EQ(screen().pixel(title.left + 16 + x, underline), kWhite) << "under G, " << x;
      EXPECT_EQ(screen().pixel(title.left + 24 + x, underline), kBlue) << "under \xE9, " << x;
    }
    // The items in black on grey, 16 pixels in from the raised edge: L and F.
    const display::MemoryWindow* popup = screen().topPopup();
    ASSERT_NE(popup, nullptr);
    for (int item = 0; item < 2; ++item) {
      const int y = popup->area.y + kEdge + item * kItemHeight + 2 + display::MemoryDisplay::kAscent + 1;
      const int x = popup->area.x + kEdge + 16;
      for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(screen().pixel(x + i, y), kBlack) << "item " << item << ", " << i;
        EXPECT_EQ(screen().pixel(x + 8 + i, y), kGrey) << "item " << item << ", " << i;
      }
    }
    // The black line round it, then the light edge of its raised look.
    EXPECT_EQ(screen().pixel(popup->area.x, popup->area.y), kBlack);
    EXPECT_EQ(screen().pixel(popup->area.x + popup->area.width - 1, popup->area.y + popup->area.height - 1),
              kBlack);
    EXPECT_EQ(screen().pixel(popup->area.x + 1, popup->area.y + 1), kWhite);
    // A menu opened by a press has no item selected yet, as the black on grey above shows, so this
    // Down selects the first.
    screen().keyPress(210, VK_DOWN);
  });
  screen().call(250, [&] {
    // The item the arrows reach is drawn white on blue.
    const display::MemoryWindow* popup = screen().topPopup();
    ASSERT_NE(popup, nullptr);
    const int y = popup->area.y + kEdge + 2 + display::MemoryDisplay::kAscent + 1;
    EXPECT_EQ(screen().pixel(popup->area.x + kEdge + 16, y), kWhite);
    EXPECT_EQ(screen().pixel(popup->area.x + kEdge + 24, y), kBlue);
    // Alt alone leaves the menu with an item selected, which must not run that item.
    screen().keyPress(260, VK_MENU, -1, display::ModAlt);
  });
  runUntil(300);
  EXPECT_TRUE(seen.commands.empty());
}

TEST_F(MenuTrackingTest, ThePixelsUnderTheMenuComeBack) {
  HDC dc = GetDC(window);
  // The first paint fills the client area with its background and would wipe out the text if it
  // came after TextOut.
  runUntil(50);  // the first paint
  TextOut(dc, 0, 0, "Sous le menu", 12);
  POINT corner{0, 0};
  ClientToScreen(window, &corner);
  // Reads 160 by 60 pixels from the client area's corner, a block higher than the 44 pixels of a
  // drop-down.
  auto shot = [&] {
    std::vector<std::uint32_t> pixels;
    for (int y = corner.y; y < corner.y + 60; ++y)
      for (int x = corner.x; x < corner.x + 160; ++x) pixels.push_back(screen().pixel(x, y));
    return pixels;
  };
  const std::vector<std::uint32_t> before = shot();
  click(100, titleCentre(0));
  screen().call(200, [&] {
    EXPECT_NE(shot(), before) << "the menu lies over the text";
    const POINT other = titleCentre(1);
    // Moving on swaps one drop-down for another, so the pixels have to be right again after two
    // menus that covered different places, not just after one.
    screen().pointerMove(210, other.x, other.y);  // an open menu follows the pointer
  });
  screen().call(300, [&] {
    EXPECT_TRUE(titleLit(1));
    click(310, inClient());
  });
  runUntil(400);
  EXPECT_EQ(shot(), before);
  EXPECT_TRUE(seen.commands.empty());
}

// A desktop's handles end with it. The window the next desktop makes in the
// same memory as a stopped desktop's window shows none of its selection.
TEST_F(MenuTrackingTest, NoHandleOutlivesItsDesktop) {
  // Lights the title directly, without tracking, so a selection is still recorded when the desktop
  // stops.
  win::highlightMenuTitle(window, 0);
  ASSERT_TRUE(titleLit(0));
  // Kept only to compare addresses; it is not used as a window after the desktop has stopped.
  const HWND stopped = window;
  platform::stopDesktop();
  platform::startDesktop(screen());
  makeWindow();
  // A handle of a stopped desktop would name this window only where the
  // memory is the same, which a sanitizer's allocator never gives back.
  if (window != stopped) GTEST_SKIP() << "the new window has memory of its own";
  // Drawing the bar again would show a selection that was still recorded under this address.
  DrawMenuBar(window);
  EXPECT_FALSE(titleLit(0));
}

// Every place the tracking looks a title or an item up by its number, on a
// window whose bar is not on screen: a bar without titles, a window
// minimized before the keys (it may keep the focus), or minimized (unmapped
// by the window manager, 0 x 0) or hidden while its menu is open. The
// tracking does not begin, or ends as a click outside would: nothing is
// chosen, nothing stays open, and the keys reach the window again.
struct BarState {
  const char* name;
  void (*before)(MenuTrackingTest&, std::uint32_t at);  // before the menu opens
  void (*during)(MenuTrackingTest&, std::uint32_t at);  // once it is open
};
// One way into the menu and the step that follows it. The second step is what makes the tracking
// look for a title or an item, after the bar has gone.
struct Lookup {
  const char* name;
  void (*open)(MenuTrackingTest&, std::uint32_t at);
  void (*then)(MenuTrackingTest&, std::uint32_t at);
};

// GoogleTest finds these through the types' namespace and prints the name for a parameter, where
// it would otherwise show the bytes of the structure.
void PrintTo(const BarState& state, std::ostream* out) { *out << state.name; }
void PrintTo(const Lookup& lookup, std::ostream* out) { *out << lookup.name; }

// A named function rather than an empty lambda, because the test compares a state's step with it
// to learn whether the bar goes away only once the menu is open.
void nothing(MenuTrackingTest&, std::uint32_t) {}
// The memory screen plays a minimized window as one resized to 0 x 0.
void minimize(MenuTrackingTest& f, std::uint32_t at) { f.screen().resize(at, 0, 0); }

// The first two states take effect before the opening step and the other two after it. Steps that
// call the window functions directly are put on the screen's clock, so that they run inside the
// message loop in their turn.
const BarState kBarStates[] = {
    {"no titles",
     [](MenuTrackingTest& f, std::uint32_t at) {
       f.screen().call(at, [&f] {
         SetMenu(f.window, CreateMenu());
         DrawMenuBar(f.window);
       });
     },
     nothing},
    {"minimized before", minimize, nothing},
    {"minimized while open", nothing, minimize},
    {"hidden while open", nothing,
     [](MenuTrackingTest& f, std::uint32_t at) { f.screen().call(at, [&f] { ShowWindow(f.window, SW_HIDE); }); }},
};

void altG(MenuTrackingTest& f, std::uint32_t at) { f.screen().keyPress(at, 'G', 'g', display::ModAlt); }
void f10(MenuTrackingTest& f, std::uint32_t at) { f.screen().keyPress(at, VK_F10); }
// Uses the position saved by the constructor, since a minimized window has no title to measure.
void pressTitle(MenuTrackingTest& f, std::uint32_t at) { f.click(at, f.shownTitle[0]); }
void keys(MenuTrackingTest& f, std::uint32_t at, std::initializer_list<std::pair<int, int>> pressed) {
  // The time is raised before each press: from 400, the first key comes at 410 and the second at
  // 420. A character of -1 marks a key that types nothing.
  for (const auto& [key, character] : pressed) f.screen().keyPress(at += 10, key, character);
}

// Between them the rows reach a title or an item by letter, by arrow, by Return and by pointer.
// The last one clicks where the second item would be, as no drop-down may be left to measure.
const Lookup kLookups[] = {
    {"Alt+G, the item's letter", altG, [](MenuTrackingTest& f, std::uint32_t at) { keys(f, at, {{'F', 'f'}}); }},
    {"Alt+G, Down, Return", altG,
     [](MenuTrackingTest& f, std::uint32_t at) { keys(f, at, {{VK_DOWN, -1}, {VK_RETURN, '\r'}}); }},
    {"Alt+G, Right", altG, [](MenuTrackingTest& f, std::uint32_t at) { keys(f, at, {{VK_RIGHT, -1}}); }},
    {"F10, Left", f10, [](MenuTrackingTest& f, std::uint32_t at) { keys(f, at, {{VK_LEFT, -1}}); }},
    {"F10, Down, Return", f10,
     [](MenuTrackingTest& f, std::uint32_t at) { keys(f, at, {{VK_DOWN, -1}, {VK_RETURN, '\r'}}); }},
    {"F10, Return", f10, [](MenuTrackingTest& f, std::uint32_t at) { keys(f, at, {{VK_RETURN, '\r'}}); }},
    {"F10, the title's letter", f10, [](MenuTrackingTest& f, std::uint32_t at) { keys(f, at, {{'A', 'a'}}); }},
    {"a press on a title, a move to the next", pressTitle,
     [](MenuTrackingTest& f, std::uint32_t at) { f.screen().pointerMove(at, f.shownTitle[1].x, f.shownTitle[1].y); }},
    {"a press on a title, a click on an item", pressTitle,
     [](MenuTrackingTest& f, std::uint32_t at) { f.click(at, f.shownItem); }},
};

class MenuWithoutBarTest : public MenuTrackingTest,
                           public ::testing::WithParamInterface<std::tuple<BarState, Lookup>> {};

// The steps keep to a fixed timetable: the early change at 100, the opening at 200, the late
// change at 300, the lookup at 400 and the check at 500. The longest row of keys ends at 420, so
// everything has been played before the check.
TEST_P(MenuWithoutBarTest, EndsTheTrackingAsAClickOutside) {
  const auto& [state, lookup] = GetParam();
  state.before(*this, 100);
  lookup.open(*this, 200);
  // The menu is expected to be open only in the states that take the bar away later. In the others
  // the tracking may not begin at all.
  if (state.during != nothing)
    screen().call(250, [&] { EXPECT_NE(win::desktop().menuBar.window, nullptr) << "the menu is open"; });
  state.during(*this, 300);
  lookup.then(*this, 400);
  screen().call(500, [&] {
    EXPECT_EQ(screen().topPopup(), nullptr);
    EXPECT_EQ(win::desktop().menuBar.window, nullptr) << "no title stays selected";
    EXPECT_EQ(GetCapture(), nullptr);
  });
  screen().typeText(600, "z");
  runUntil(700);
  EXPECT_TRUE(seen.commands.empty());
  // Keys of the lookup step may reach the window as text once the tracking has ended, an "f" for
  // instance, so only the last character is compared. The text must not be empty, as back() would
  // then be undefined.
  ASSERT_FALSE(seen.typed.empty());
  EXPECT_EQ(seen.typed.back(), 'z') << "the keys reach the window again";
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ
// from each other. "no titles" with "F10, Left" becomes "no_titles_F10__Left". The cast is needed
// because isalnum is undefined for negative values.
std::string caseName(const ::testing::TestParamInfo<MenuWithoutBarTest::ParamType>& c) {
  std::string name = std::string(std::get<0>(c.param).name) + " " + std::get<1>(c.param).name;
  for (char& letter : name)
    if (!std::isalnum(static_cast<unsigned char>(letter))) letter = '_';
  return name;
}

// Each state is combined with each lookup, 4 by 9, which makes 36 tests, each with a desktop of
// its own. A row added to either table is crossed with the whole of the other.
INSTANTIATE_TEST_SUITE_P(EveryLookUp, MenuWithoutBarTest,
                         ::testing::Combine(::testing::ValuesIn(kBarStates), ::testing::ValuesIn(kLookups)), caseName);

}  // namespace
