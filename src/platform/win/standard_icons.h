#pragma once
// The standard icons, and the colour maps every icon of ours is drawn from.

#include <array>
#include <cstdint>
#include <string_view>

constexpr int kIconSide = 32;

// One text per pixel row, one letter per pixel, each a colour of the 16-colour
// palette, or '.' for a transparent pixel.
using IconMap = std::array<const char*, kIconSide>;
// 0xAARRGGBB, row by row from the top.
using IconPixels = std::array<std::uint32_t, kIconSide * kIconSide>;

// The palette's letters: dark colours lower case, bright ones upper case.
constexpr std::string_view kIconLetters = "krgybptsdRGYBMCW";
constexpr std::array<std::uint32_t, 16> kIconColors = {
    0xFF000000,  // k black
    0xFF800000,  // r dark red
    0xFF008000,  // g dark green
    0xFF808000,  // y olive
    0xFF000080,  // b dark blue
    0xFF800080,  // p purple
    0xFF008080,  // t teal
    0xFFC0C0C0,  // s light grey
    0xFF808080,  // d dark grey
    0xFFFF0000,  // R red
    0xFF00FF00,  // G green
    0xFFFFFF00,  // Y yellow
    0xFF0000FF,  // B blue
    0xFFFF00FF,  // M magenta
    0xFF00FFFF,  // C cyan
    0xFFFFFFFF,  // W white
};

// Evaluated at compile time, so that a row of the wrong length or an unknown
// letter stops the build instead of showing a wrong picture.
consteval IconPixels paintIcon(const IconMap& map) {
  IconPixels pixels{};
  for (int y = 0; y < kIconSide; ++y) {
    std::string_view row = map[y];
    if (row.size() != kIconSide) {
      throw "an icon row must have 32 letters";
    }
    for (int x = 0; x < kIconSide; ++x) {
      char letter = row[x];
      std::uint32_t color = 0;
      if (letter != '.') {
        std::size_t index = kIconLetters.find(letter);
        if (index == std::string_view::npos) {
          throw "unknown icon colour letter";
        }
        color = kIconColors[index];
      }
      pixels[y * kIconSide + x] = color;
    }
  }
  return pixels;
}

// 32 x 32 pixels for IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK or
// IDI_APPLICATION; nullptr for any other kind.
const std::uint32_t* standardIconPixels(int kind);
