#pragma once
// An icon: 32-bit pixels, alpha 0 transparent.

#include <cstdint>

struct Icon {
  int width = 0;
  int height = 0;
  const std::uint32_t* pixels = nullptr;
};
