#pragma once
// The program's icon at the sizes desktops show (task bars, switchers,
// docks), drawn from its one image: enlarged pixel for pixel, reduced by
// averaging each block. A pure function, checked without a server.

#include <vector>

#include "platform/display/display.h"

namespace display {

inline constexpr int kIconSides[] = {16, 32, 48, 64, 128};

// The image (width x height, 0xAARRGGBB) as a square of side pixels.
std::vector<Pixel> iconAtSize(int width, int height, const Pixel* pixels, int side);

}  // namespace display
