// Time from exec to the start-up hint on screen, as the X server shows it.
//
//   hint_time FOLDER RUNS PROGRAM
//
// Starts PROGRAM in FOLDER RUNS times, one after another. Each time it grabs
// the top of the program's window from the server, every millisecond or so,
// until the picture has stood still for a while; the hint is the first rows
// of dark pixels below the menu bar in that last picture, and it counts as
// shown from the first grab whose hint rows already equal the last ones.
// SIGTERM ends each run. Prints one line per run and then
//   hint_ms FIRST MEDIAN MAX

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGrabRows = 100;          // menu bar and the first text rows
constexpr int kGrabColumns = 300;       // left of the scroll bar
constexpr auto kStill = std::chrono::milliseconds(600);
constexpr auto kGiveUp = std::chrono::seconds(5);

struct Grab {
  Clock::time_point at;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

  std::uint32_t pixel(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
  bool sameRows(const Grab& other, int first, int last) const {
    if (width != other.width || height != other.height) return false;
    return std::equal(pixels.begin() + first * width, pixels.begin() + last * width,
                      other.pixels.begin() + first * width);
  }
};

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

bool isProgramWindow(Display* x, Window w) {
  XClassHint hint{};
  if (!XGetClassHint(x, w, &hint)) return false;
  const bool ours = hint.res_name && std::strcmp(hint.res_name, "tonebell") == 0;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  XWindowAttributes attributes{};
  return ours && XGetWindowAttributes(x, w, &attributes) && attributes.map_state == IsViewable;
}

// The program's window sits on the root or, once the window manager has it,
// one level down inside a frame.
std::optional<Window> findProgramWindow(Display* x) {
  Window root = 0, parent = 0, *tops = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &tops, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (isProgramWindow(x, tops[i])) {
      found = tops[i];
      break;
    }
    Window* inner = nullptr;
    unsigned innerCount = 0;
    if (!XQueryTree(x, tops[i], &root, &parent, &inner, &innerCount)) continue;
    for (unsigned j = 0; j < innerCount && !found; ++j)
      if (isProgramWindow(x, inner[j])) found = inner[j];
    if (inner) XFree(inner);
  }
  if (tops) XFree(tops);
  return found;
}

std::optional<Grab> grab(Display* x, Window w) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x, w, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
  const int width = std::min(kGrabColumns, attributes.width - 24);
  const int height = std::min(kGrabRows, attributes.height);
  if (width <= 0 || height <= 0) return std::nullopt;
  XImage* image = XGetImage(x, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Grab g;
  g.at = Clock::now();
  g.width = width;
  g.height = height;
  g.pixels.resize(std::size_t(width * height));
  for (int y = 0; y < height; ++y)
    for (int px = 0; px < width; ++px) g.pixels[std::size_t(y * width + px)] = XGetPixel(image, px, y) & 0xFFFFFF;
  XDestroyImage(image);
  return g;
}

struct Band {
  int first = 0;
  int last = 0;  // one past
};

// Below the menu bar (the rows that are not white at the right edge of the
// grab), from the client area's top down to the end of the first text row.
std::optional<Band> hintBand(const Grab& g) {
  constexpr std::uint32_t white = 0xFFFFFF;
  const int edge = g.width - 1;
  int top = 0;
  while (top < g.height && g.pixel(edge, top) != white) ++top;
  if (top == 0 || top == g.height) return std::nullopt;
  bool inked = false;
  for (int y = top; y < g.height; ++y) {
    bool rowInked = false;
    for (int px = 0; px < g.width && !rowInked; ++px) rowInked = g.pixel(px, y) != white;
    if (rowInked) inked = true;
    if (inked && !rowInked) return Band{top, y};
  }
  return std::nullopt;
}

void stop(pid_t child) {
  kill(child, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < deadline) {
    if (waitpid(child, nullptr, WNOHANG) == child) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

std::optional<double> oneRun(Display* x, const char* folder, const char* program) {
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (chdir(folder) != 0) _exit(127);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::vector<Grab> grabs;
  std::optional<Window> window;
  Clock::time_point changed = Clock::now();
  while (Clock::now() - start < kGiveUp) {
    if (!window) window = findProgramWindow(x);
    if (window) {
      if (std::optional<Grab> g = grab(x, *window)) {
        if (grabs.empty() || !g->sameRows(grabs.back(), 0, g->height)) {
          changed = g->at;
          grabs.push_back(std::move(*g));
        }
      }
      if (!grabs.empty() && Clock::now() - changed > kStill) break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  stop(child);
  if (grabs.empty()) {
    std::fprintf(stderr, "hint_time: the window never showed\n");
    return std::nullopt;
  }
  const Grab& last = grabs.back();
  const std::optional<Band> band = hintBand(last);
  if (!band) {
    std::fprintf(stderr, "hint_time: no hint below the menu bar\n");
    return std::nullopt;
  }
  const auto shown = std::find_if(grabs.begin(), grabs.end(),
                                  [&](const Grab& g) { return g.sameRows(last, band->first, band->last); });
  return std::chrono::duration<double, std::milli>(shown->at - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: hint_time FOLDER RUNS PROGRAM\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "hint_time: no display\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  std::vector<double> times;
  for (int run = 1; run <= std::atoi(argv[2]); ++run) {
    const std::optional<double> ms = oneRun(x, argv[1], argv[3]);
    if (!ms) return 1;
    std::printf("start-up run %d: hint after %.1f ms\n", run, *ms);
    times.push_back(*ms);
  }
  XCloseDisplay(x);
  const double first = times.front();
  std::sort(times.begin(), times.end());
  std::printf("hint_ms %.1f %.1f %.1f\n", first, times[times.size() / 2], times.back());
  return 0;
}
