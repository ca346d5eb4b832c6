#pragma once
// The program's own icon (icon resource number 1).

#include <cstdint>

// 32 x 32 pixels, 0xAARRGGBB, row by row from the top; fully opaque.
const std::uint32_t* programIconPixels();
