#pragma once
// A second client on the test's X server that looks at windows the way the
// window manager and the tools see them. Plain types only, so tests need no
// Xlib header.

#include <cstdint>
#include <string>
#include <vector>

namespace x11test {

struct Geometry {
  int x = 0;  // screen coordinates of the window's inside
  int y = 0;
  int width = 0;
  int height = 0;
  int border = 0;
};

class Probe {
 public:
  explicit Probe(const std::string& display);
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  bool connected() const { return x_ != nullptr; }
  Geometry geometry(unsigned long window);
  // The child of the root that holds window: its frame when it is managed.
  unsigned long topLevelOf(unsigned long window);
  unsigned long root();
  // The property's raw bytes (format 8) or its 32-bit values (format 32).
  std::string bytes(unsigned long window, const std::string& property);
  std::vector<unsigned long> values(unsigned long window, const std::string& property);
  // What the server shows of the window in the rectangle (window
  // coordinates), as 0xFFRRGGBB, row by row.
  std::vector<std::uint32_t> pixels(unsigned long window, int x, int y, int width, int height);
  // A window of the probe's own over the rectangle (screen coordinates),
  // shown at once; and its going.
  unsigned long cover(int x, int y, int width, int height);
  void uncover(unsigned long window);
  // The pointer's image with the pointer put at (x, y) on the screen: width,
  // height, then the pixels.
  std::vector<unsigned long> pointerImageAt(int x, int y);
  // The desktop's arrow as the probe's own window shows it, put at (x, y).
  std::vector<unsigned long> themeArrowAt(int x, int y);
  std::string hostName(unsigned long window);
  unsigned long transientFor(unsigned long window);
  bool overrideRedirect(unsigned long window);
  bool viewable(unsigned long window);
  bool hasDeleteProtocol(unsigned long window);
  // The root's children, bottom to top.
  std::vector<unsigned long> stacking();

  // Plays a window manager that names itself but answers nothing, then
  // tells a window its frame late.
  void pretendWindowManager();
  void setFrameExtents(unsigned long window, long left, long right, long top, long bottom);

 private:
  void* x_;
};

}  // namespace x11test
