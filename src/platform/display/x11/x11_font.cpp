/*
 * Opens a bold sans-serif font and turns Windows-1252 bytes into glyphs or boxes on a drawable.
 * open() has to succeed first, since it fills the metrics and the two byte tables that width() and
 * draw() read. Both walk the same advance table, so a drawn string is as long as its measured
 * width times the scale.
 */
#include "platform/display/x11/x11_font.h"

#include <algorithm>

#include "platform/cp1252.h"

namespace display {
namespace {

constexpr int kLineHeight = 16;

XftFont* openAt(::Display* connection, int screen, double pixelSize) {
  return XftFontOpen(connection, screen, XFT_FAMILY, XftTypeString, "sans-serif", XFT_WEIGHT,
                     XftTypeInteger, XFT_WEIGHT_BOLD, XFT_PIXEL_SIZE, XftTypeDouble, pixelSize,
                     nullptr);
}

int lineOf(const XftFont* font) { return font->ascent + font->descent; }

int advanceOf(::Display* connection, XftFont* font, FT_UInt glyph) {
  XGlyphInfo info;
  XftGlyphExtents(connection, font, &glyph, 1, &info);
  return info.xOff;
}

// Ascent and descent are rounded up each, so scale a probe to the line
// wanted, then step down until the rounding agrees; size is what was
// opened.
XftFont* openForLine(::Display* connection, int screen, int line, double& size) {
  XftFont* probe = openAt(connection, screen, line);
  if (!probe) return nullptr;
  // A probe opened at 16 that comes out 19 high gives 16 * 16 / 19, a first try of about 13.5.
  size = line * double(line) / std::max(1, lineOf(probe));
  XftFontClose(connection, probe);
  for (;;) {
    XftFont* font = openAt(connection, screen, size);
    // Below half the line, 8 for a line of 16, the search ends and hands back even a font that is
    // still too tall. Null means the open itself failed.
    if (!font || lineOf(font) <= line || size < line / 2.0) return font;
    XftFontClose(connection, font);
    size -= 0.1;
  }
}

}  // namespace

void X11Font::close() {
  if (font_) XftFontClose(connection_, font_);
  // Null here lets the destructor call close() again after an explicit close.
  font_ = nullptr;
}

bool X11Font::open(::Display* connection, int screen, int scale, std::string& error) {
  connection_ = connection;
  scale_ = scale;
  // The 16 pixel font sets the metrics; at scale 1 it draws too, else the
  // same scale times larger.
  double size = 0;
  XftFont* measure = openForLine(connection, screen, kLineHeight, size);
  // At scale 1 both pointers are the same font, so the closes below compare them first to avoid
  // closing it twice.
  font_ = measure && scale > 1 ? openAt(connection, screen, size * scale) : measure;
  if (!measure || !font_) {
    if (measure && measure != font_) XftFontClose(connection, measure);
    close();
    error = "no sans-serif font found through fontconfig";
    return false;
  }

  metrics_.ascent = measure->ascent;
  metrics_.height = measure->ascent + measure->descent;
  // A font's height can be less than ascent plus descent; the leading then stays 0.
  metrics_.externalLeading = std::max(0, measure->height - metrics_.height);
  metrics_.averageWidth = advanceOf(connection, measure, XftCharIndex(connection, measure, 'x'));

  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t c = platform::cp1252ToUnicode(static_cast<unsigned char>(byte));
    const bool control = c < 0x20 || c == 0x7F;
    const bool drawn = c != 0 && !control && XftCharExists(connection, measure, c);
    // The index has to come from font_, which draws it, while the advance comes from the 16 pixel
    // font and stays unscaled.
    glyph_[byte] = drawn ? XftCharIndex(connection, font_, c) : 0;
    advance_[byte] = drawn ? advanceOf(connection, measure, XftCharIndex(connection, measure, c)) : metrics_.averageWidth;
  }
  if (measure != font_) XftFontClose(connection, measure);
  return true;
}

int X11Font::width(std::string_view text) const {
  int total = 0;
  for (unsigned char byte : text) total += advance_[byte];
  return total;
}

void X11Font::draw(XftDraw* draw, const XftColor& color, int x, int y, std::string_view text) {
  const int baseline = y + metrics_.ascent * scale_;
  const int line = scale_;
  // With an ascent of 13 and scale 2 the box is 9 * 2 = 18 pixels high.
  const int boxHeight = std::max(2, metrics_.ascent * 3 / 4) * scale_;
  const int boxWidth = std::max(2, metrics_.averageWidth - 2) * scale_;
  specs_.clear();
  int pen = x;
  for (unsigned char byte : text) {
    if (glyph_[byte]) {
      // Each glyph carries its own position, so the larger font's own advances never shift the
      // text.
      specs_.push_back({glyph_[byte], short(pen), short(baseline)});
    } else {
      const int left = pen + scale_;
      const int top = baseline - boxHeight;
      const auto width = static_cast<unsigned>(boxWidth);
      const auto height = static_cast<unsigned>(boxHeight);
      const auto thick = static_cast<unsigned>(line);
      XftDrawRect(draw, &color, left, top, width, thick);
      XftDrawRect(draw, &color, left, baseline - line, width, thick);
      XftDrawRect(draw, &color, left, top, thick, height);
      XftDrawRect(draw, &color, left + boxWidth - line, top, thick, height);
    }
    pen += advance_[byte] * scale_;
  }
  if (!specs_.empty()) XftDrawGlyphSpec(draw, &color, font_, specs_.data(), int(specs_.size()));
}

}  // namespace display
