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

}  // namespace

void X11Font::close() {
  if (font_) XftFontClose(connection_, font_);
  font_ = nullptr;
}

bool X11Font::open(::Display* connection, int screen, std::string& error) {
  connection_ = connection;
  // Ascent and descent are rounded up each, so scale a probe to the line
  // wanted, then step down until the rounding agrees.
  XftFont* probe = openAt(connection, screen, kLineHeight);
  if (!probe) {
    error = "no sans-serif font found through fontconfig";
    return false;
  }
  double size = kLineHeight * double(kLineHeight) / std::max(1, lineOf(probe));
  XftFontClose(connection, probe);
  for (;;) {
    font_ = openAt(connection, screen, size);
    if (!font_) {
      error = "no sans-serif font found through fontconfig";
      return false;
    }
    if (lineOf(font_) <= kLineHeight || size < kLineHeight / 2) break;
    XftFontClose(connection, font_);
    size -= 0.1;
  }

  metrics_.ascent = font_->ascent;
  metrics_.height = font_->ascent + font_->descent;
  metrics_.externalLeading = std::max(0, font_->height - metrics_.height);
  metrics_.averageWidth = advanceOf(connection, font_, XftCharIndex(connection, font_, 'x'));

  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t c = platform::cp1252ToUnicode(static_cast<unsigned char>(byte));
    const bool control = c < 0x20 || c == 0x7F;
    const FT_UInt glyph =
        c == 0 || control || !XftCharExists(connection, font_, c) ? 0 : XftCharIndex(connection, font_, c);
    glyph_[byte] = glyph;
    advance_[byte] = glyph ? advanceOf(connection, font_, glyph) : metrics_.averageWidth;
  }
  return true;
}

int X11Font::width(std::string_view text) const {
  int total = 0;
  for (unsigned char byte : text) total += advance_[byte];
  return total;
}

void X11Font::draw(XftDraw* draw, const XftColor& color, int x, int y, std::string_view text) {
  const int baseline = y + metrics_.ascent;
  const int boxHeight = std::max(2, metrics_.ascent * 3 / 4);
  const int boxWidth = std::max(2, metrics_.averageWidth - 2);
  specs_.clear();
  int pen = x;
  for (unsigned char byte : text) {
    if (glyph_[byte]) {
      specs_.push_back({glyph_[byte], short(pen), short(baseline)});
    } else {
      const int left = pen + 1;
      const int top = baseline - boxHeight;
      const auto width = static_cast<unsigned>(boxWidth);
      const auto height = static_cast<unsigned>(boxHeight);
      XftDrawRect(draw, &color, left, top, width, 1);
      XftDrawRect(draw, &color, left, baseline - 1, width, 1);
      XftDrawRect(draw, &color, left, top, 1, height);
      XftDrawRect(draw, &color, left + boxWidth - 1, top, 1, height);
    }
    pen += advance_[byte];
  }
  if (!specs_.empty()) XftDrawGlyphSpec(draw, &color, font_, specs_.data(), int(specs_.size()));
}

}  // namespace display
