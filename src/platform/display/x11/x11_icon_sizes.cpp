#include "platform/display/x11/x11_icon_sizes.h"

#include <algorithm>
#include <cstddef>

namespace display {
namespace {

// The colours weigh by their opacity, so a transparent neighbour lends its
// transparency and not its colour.
Pixel average(int width, const Pixel* pixels, int left, int top, int right, int bottom) {
  unsigned long alpha = 0;
  unsigned long red = 0;
  unsigned long green = 0;
  unsigned long blue = 0;
  unsigned long count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const Pixel p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      const unsigned long a = p >> 24;
      alpha += a;
      red += a * ((p >> 16) & 0xFF);
      green += a * ((p >> 8) & 0xFF);
      blue += a * (p & 0xFF);
      ++count;
    }
  if (count == 0 || alpha == 0) return 0;
  const auto part = [&](unsigned long sum) { return Pixel((sum + alpha / 2) / alpha); };
  return (Pixel((alpha + count / 2) / count) << 24) | (part(red) << 16) | (part(green) << 8) | part(blue);
}

}  // namespace

std::vector<Pixel> iconAtSize(int width, int height, const Pixel* pixels, int side) {
  std::vector<Pixel> out(std::size_t(side) * std::size_t(side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // The block of the image this pixel covers, at least one pixel.
      const int left = x * width / side;
      const int top = y * height / side;
      const int right = std::max(left + 1, (x + 1) * width / side);
      const int bottom = std::max(top + 1, (y + 1) * height / side);
      out[std::size_t(y) * std::size_t(side) + std::size_t(x)] = average(width, pixels, left, top, right, bottom);
    }
  return out;
}

}  // namespace display
