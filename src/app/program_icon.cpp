/*
 * Holds the program's icon as a drawing in letters, one letter a pixel, which paintIcon turns into
 * colour values at compile time. The same pixels serve the window's icon and the PNG files written
 * at build time, so a change to the drawing shows in both.
 */
#include "app/program_icon.h"

#include "platform/win/standard_icons.h"

namespace {

// A yellow disc with a red rim on a dark blue ground, holding a magenta face
// that curls into a spiral, outlined in black.
constexpr IconPixels kProgramIcon = paintIcon({
    "bbbbbbbbbbbbkkkkkkkkbbbbbbbbbbbb",
    "bbbbbbbbbkkkRRRRRRRRkkkbbbbbbbbb",
    "bbbbbbbbkRRRRRRRRRRRRRRkbbbbbbbb",
    "bbbbbbkkRRRRYYYkkkkYRRRRkkbbbbbb",
    "bbbbbkRRRRYYYkkMMMMkYYRRRRkbbbbb",
    "bbbbkRRRYYYYkMMMMMMMkYYYRRRkbbbb",
    "bbbkRRRYYYYkMMMMMMMMMkYYYRRRkbbb",
    "bbbkRRYYYYYkMMMMMMMMMMkYYYRRkbbb",
    "bbkRRYYYYYYkMMkMMMkMMMkYYYYRRkbb",
    "bkRRRYYYYYkMMMkMMMkMMMkYYYYRRRkb",
    "bkRRYYYYYkMMMMMMMMMMMMkYYYYYRRkb",
    "bkRRYYYYYkMMMMMMMMMMMkYYYYYYRRkb",
    "kRRYYYYYkMMMMMMMMMMMkYYYYYYYYRRk",
    "kRRYYYYkMMMkkkMMMMMMkYYYYYYYYRRk",
    "kRRYYYYkMMMkYkMMMMMMMkYYYYYYYRRk",
    "kRRYYYYkMMMkYkMMkkkMMMkYYYYYYRRk",
    "kRRYYYYkMMkYkMMkYYYkMMMkYYYYYRRk",
    "kRRYYYYkMMkYkMMkkkYYkMMkYYYYYRRk",
    "kRRYYYYkMMMkYkMMMMkYkMMkYYYYYRRk",
    "kRRYYYYkMMMkYkMMMMkYkMMkYYYYYRRk",
    "bkRRYYYkMMMkYYkkkkYYkMMkYYYYRRkb",
    "bkRRYYYYkMMMkYYYYYYkMMMkYYYYRRkb",
    "bkRRRYYYkMMMMkkkkkkMMMkYYYYRRRkb",
    "bbkRRYYYYkMMMMMMMMMMMkYYYYYRRkbb",
    "bbbkRRYYYYkkMMMMMMMMkYYYYYRRkbbb",
    "bbbkRRRYYYYYkkMMMMkkYYYYYRRRkbbb",
    "bbbbkRRRYYYYYYkkkkYYYYYYRRRkbbbb",
    "bbbbbkRRRRYYYYYYYYYYYYRRRRkbbbbb",
    "bbbbbbkkRRRRYYYYYYYYRRRRkkbbbbbb",
    "bbbbbbbbkRRRRRRRRRRRRRRkbbbbbbbb",
    "bbbbbbbbbkkkRRRRRRRRkkkbbbbbbbbb",
    "bbbbbbbbbbbbkkkkkkkkbbbbbbbbbbbb",
});

}  // namespace

// The array lives as long as the program, so callers keep the pointer without freeing it. It
// carries no length: pixel (x, y) is at y * 32 + x, so x = 3, y = 2 is element 67.
const std::uint32_t* programIconPixels() { return kProgramIcon.data(); }
