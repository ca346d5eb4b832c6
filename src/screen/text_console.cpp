/*
 * Prints text straight onto a window, wrapping at the right edge and scrolling at the bottom. One
 * shared state holds the window, its surface and the print position, so setUp must come first.
 * print measures the area afresh, pulls the position inside it, draws, and stores the position
 * back; a carriage return or line feed counts as a control only when it is the whole text.
 */
#include "screen/text_console.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/win/gdi.h"
#include "platform/win/window.h"

namespace TextConsole {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

// The console's window and where it prints next, made afresh by setUp.
struct State {
  HWND window = nullptr;
  HDC surface = nullptr;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

State state;

struct Geometry {
  int width = 0;   // W
  int height = 0;  // H
  int line = 1;    // L
  int average = 0; // A
  int maxY = 0;
};

Geometry measure() {
  RECT client;
  GetClientRect(state.window, &client);
  TEXTMETRIC tm;
  GetTextMetrics(state.surface, &tm);
  Geometry g;
  g.width = client.right;
  g.height = client.bottom;
  g.line = std::max(1, tm.height + tm.externalLeading);
  g.average = tm.averageCharWidth;
  // The top of the last whole row: a height of 100 with rows of 16 gives (6 - 1) * 16 = 80.
  g.maxY = (g.height / g.line - 1) * g.line;
  return g;
}

void scroll(const Geometry& g) {
  const RECT area{0, 0, g.width, g.height};
  ScrollWindow(state.window, 0, -g.line, &area, &area);
  PatBlt(state.surface, 0, g.maxY, g.width, g.height - g.maxY, WHITENESS);
}

void advanceAsCarriageReturn(const Geometry& g, int& px, int& py) {
  px = 0;
  if (py + g.line > g.maxY) scroll(g);
  else py += g.line;
}

int widthOf(std::string_view run) { return LOWORD(GetTextExtent(state.surface, run.data(), int(run.size()))); }

void drawRun(const Geometry& g, std::string_view run, int& px, int& py) {
  while (!run.empty()) {
    const int w = widthOf(run);
    if (px + w <= g.width) {
      TextOut(state.surface, px, py, run.data(), int(run.size()));
      px += w;
      return;
    }
    std::size_t fits = run.size() - 1;
    while (fits > 0 && px + widthOf(run.substr(0, fits)) > g.width) --fits;
    // An area narrower than one character still takes a character per row,
    // so that the print ends.
    if (fits == 0 && px == 0) fits = 1;
    // With px past 0 nothing may fit: no character is drawn, and the whole run is tried again from
    // the left edge.
    TextOut(state.surface, px, py, run.data(), int(fits));
    advanceAsCarriageReturn(g, px, py);
    run.remove_prefix(fits);
  }
}

}  // namespace

void setUp(HWND w, HDC dc) {
  state = State{w, dc};
  SetTextColor(state.surface, RGB(0, 0, 0));
  SetBkColor(state.surface, RGB(255, 255, 255));
  SetBkMode(state.surface, OPAQUE);
  clear();
}

void clear() {
  RECT client;
  GetClientRect(state.window, &client);
  PatBlt(state.surface, 0, 0, client.right, client.bottom, WHITENESS);
  state.x = 0;
  state.y = 0;
}

void print(std::string_view text) {
  if (text.empty()) return;
  const Geometry g = measure();
  int px = state.x;
  int py = state.y;
  // The window may have shrunk since the last print; the tests against 0 follow because these
  // limits can be negative.
  if (py > g.height - g.average) py = g.height - 2 * g.average;
  if (py < 0) py = 0;
  if (px > g.width - g.line) px = g.width - g.line;
  if (px < 0) px = 0;

  if (text.size() == 1 && text[0] == kCarriageReturn) {
    advanceAsCarriageReturn(g, px, py);
  } else if (text.size() == 1 && text[0] == kLineFeed) {
    px = 0;
    // A line feed does not move down, as a carriage return already does. With maxY 80 and rows of
    // 16, endLine at 64 goes to 80, then scrolls and returns to 64.
    if (py + g.line > g.maxY) {
      scroll(g);
      py -= g.line;
    }
  } else {
    drawRun(g, text, px, py);
  }
  state.x = static_cast<std::int16_t>(px);
  state.y = static_cast<std::int16_t>(py);
  // ScrollWindow marks the strip it uncovers for painting; this spares a WM_PAINT for an area
  // already drawn.
  ValidateRect(state.window, nullptr);
}

void printChar(int code) {
  const char c = static_cast<char>(code & 0xFF);
  print(std::string_view(&c, 1));
}

void printLine(std::string_view text) {
  print(text);
  endLine();
}

void endLine() {
  printChar(kCarriageReturn);
  printChar(kLineFeed);
}

POINT printPosition() { return {state.x, state.y}; }

}  // namespace TextConsole
