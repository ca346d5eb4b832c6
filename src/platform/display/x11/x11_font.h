#pragma once
// The desktop's one font: fontconfig's sans-serif in bold, sized for a
// 16 pixel line. Every byte's advance and glyph are looked up once, so
// measuring never talks to the server and always agrees with drawing.
// On a scaled desktop the glyphs come from the same font made scale times
// larger, placed at the advances of the 16 pixel one, so that text takes
// the same room in our units whatever the scale.

#include "platform/display/display.h"  // before Xlib: it names Expose and None

#include <X11/Xft/Xft.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace display {

class X11Font {
 public:
  X11Font() = default;
  X11Font(const X11Font&) = delete;
  X11Font& operator=(const X11Font&) = delete;
  ~X11Font() { close(); }

  bool open(::Display* connection, int screen, int scale, std::string& error);
  // Before the connection closes.
  void close();

  // In our units; averageWidth is the advance of "x", as the desktop's own
  // fonts count it.
  const FontMetrics& metrics() const { return metrics_; }
  int width(std::string_view text) const;
  // Draws text (Windows-1252) with the top of its box at y, both in the
  // screen's pixels. Bytes without a character or glyph show an outlined
  // box as wide as the average character.
  void draw(XftDraw* draw, const XftColor& color, int x, int y, std::string_view text);

 private:
  ::Display* connection_ = nullptr;
  int scale_ = 1;
  XftFont* font_ = nullptr;  // the glyphs, scale times the 16 pixel font
  FontMetrics metrics_;
  std::array<int, 256> advance_{};
  std::array<FT_UInt, 256> glyph_{};  // 0: drawn as a box
  std::vector<XftGlyphSpec> specs_;
};

}  // namespace display
