/*
 * Chooses the desktop's whole scale factor from text settings and converts screen pixels back to
 * the program's units, rounding so that no edge is lost.
 */
#include "platform/display/x11/x11_scale.h"

#include <charconv>
#include <cstring>
#include <optional>

namespace display {
namespace {

constexpr int kLargestScale = 8;

std::optional<int> scaleOf(const char* text) {
  if (!text) return std::nullopt;
  const char* end = text + std::strlen(text);
  int value = 0;
  const auto [stop, fault] = std::from_chars(text, end, value);
  // The number must fill the whole text: "2x" and "1.5" stop early and are refused, as is 9 for
  // being too large.
  if (fault != std::errc{} || stop != end || value < 1 || value > kLargestScale) return std::nullopt;
  return value;
}

std::optional<int> scaleOfDpi(const char* text) {
  if (!text) return std::nullopt;
  const char* end = text + std::strlen(text);
  double dpi = 0;
  const auto [stop, fault] = std::from_chars(text, end, dpi);
  // Written as a negation so that a NaN, which from_chars can read, is refused too.
  if (fault != std::errc{} || stop != end || !(dpi > 0)) return std::nullopt;
  if (dpi >= 240) return 3;
  if (dpi >= 144) return 2;
  return 1;
}

}  // namespace

int Scale::down(int value) const {
  const int quotient = value / factor;
  // Division truncates towards zero: -3 / 2 is -1, and -2 > -3 corrects it to -2. The factor must
  // be positive.
  return quotient * factor > value ? quotient - 1 : quotient;
}

Rect Scale::covering(const Rect& r) const {
  const int left = down(r.x);
  const int top = down(r.y);
  // Negating twice rounds up. At factor 2, x 3 and width 4 end at 7, which becomes 4.
  const int right = -down(-(r.x + r.width));
  const int bottom = -down(-(r.y + r.height));
  return {left, top, right - left, bottom - top};
}

int desktopScale(const char* tonebellScale, const char* gdkScale, const char* xftDpi, std::string& warning) {
  warning.clear();
  if (tonebellScale) {
    if (const auto scale = scaleOf(tonebellScale)) return *scale;
    warning = std::string("TONEBELL_SCALE=\"") + tonebellScale + "\" is not a whole number from 1 to " +
              std::to_string(kLargestScale) + "; ignored";
  }
  // A valid 1 also ends the search, so the dpi is then not consulted.
  if (const auto scale = scaleOf(gdkScale)) return *scale;
  if (const auto scale = scaleOfDpi(xftDpi)) return *scale;
  return 1;
}

}  // namespace display
