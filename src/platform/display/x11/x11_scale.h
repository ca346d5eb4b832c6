#pragma once
// A HiDPI desktop draws everything larger by a whole factor. The program
// and our windowing layer keep their own pixel units; only this screen
// multiplies on the way out and divides on the way in.

#include <string>

#include "platform/display/display.h"

namespace display {

struct Scale {
  int factor = 1;

  int up(int value) const { return value * factor; }
  Rect up(const Rect& r) const { return {up(r.x), up(r.y), up(r.width), up(r.height)}; }
  // Rounds towards minus infinity, so that a point keeps its side of a
  // window's edge.
  int down(int value) const;
  Rect down(const Rect& r) const { return {down(r.x), down(r.y), down(r.width), down(r.height)}; }
  // The smallest rectangle of our units that holds every pixel of r.
  Rect covering(const Rect& r) const;
};

// The factor from the first of TONEBELL_SCALE, GDK_SCALE and Xft.dpi that
// is set (each may be null): a scale is a whole number from 1 to 8; a dpi
// of 144 and above gives 2, of 240 and above 3. A TONEBELL_SCALE that is
// not a scale is skipped, and warning says so; a bad GDK_SCALE or dpi is
// skipped silently, as the desktop's own programs do.
int desktopScale(const char* tonebellScale, const char* gdkScale, const char* xftDpi, std::string& warning);

}  // namespace display
