/*
 * Turns five drawings made of text into pixel arrays while compiling and hands out a pointer to
 * the one asked for. Each drawing has 32 rows of 32 characters, one character for a pixel, and
 * paintIcon translates the letters. In the drawings dots surround the shape, k draws its outline,
 * and the other letters fill it. Because the arrays are constexpr, no icon is built or loaded at
 * run time. A new icon needs both a drawing and a case in the switch at the end.
 */
#include "platform/win/standard_icons.h"

#include "platform/win/gdi.h"

namespace {

// IDI_HAND: a red stop disc with a white cross.
constexpr IconPixels kHand = paintIcon({
    "..............kkkk..............",
    "..........kkkkRRRRkkkk..........",
    "........kkRRRRRRRRRRRRkk........",
    ".......kRRRRRRRRRRRRRRRRk.......",
    "......kRRRRRRRRRRRRRRRRRRk......",
    ".....kRRRRRRRRRRRRRRRRRRRRk.....",
    "....kRRRRRRRRRRRRRRRRRRRRRRk....",
    "...kRRRRRRRRRRRRRRRRRRRRRRRRk...",
    "..kRRRRRRWWRRRRRRRRRRWWRRRRRRk..",
    "..kRRRRRWWWWRRRRRRRRWWWWRRRRRk..",
    ".kRRRRRRWWWWWRRRRRRWWWWWRRRRRRk.",
    ".kRRRRRRRWWWWWRRRRWWWWWRRRRRRRk.",
    ".kRRRRRRRRWWWWWRRWWWWWRRRRRRRRk.",
    ".kRRRRRRRRRWWWWWWWWWWRRRRRRRRRk.",
    "kRRRRRRRRRRRWWWWWWWWRRRRRRRRRRRk",
    "kRRRRRRRRRRRRWWWWWWRRRRRRRRRRRRk",
    "kRRRRRRRRRRRRWWWWWWRRRRRRRRRRRRk",
    "kRRRRRRRRRRRWWWWWWWWRRRRRRRRRRRk",
    ".kRRRRRRRRRWWWWWWWWWWRRRRRRRRRk.",
    ".kRRRRRRRRWWWWWRRWWWWWRRRRRRRRk.",
    ".kRRRRRRRWWWWWRRRRWWWWWRRRRRRRk.",
    ".kRRRRRRWWWWWRRRRRRWWWWWRRRRRRk.",
    "..kRRRRRWWWWRRRRRRRRWWWWRRRRRk..",
    "..kRRRRRRWWRRRRRRRRRRWWRRRRRRk..",
    "...kRRRRRRRRRRRRRRRRRRRRRRRRk...",
    "....kRRRRRRRRRRRRRRRRRRRRRRk....",
    ".....kRRRRRRRRRRRRRRRRRRRRk.....",
    "......kRRRRRRRRRRRRRRRRRRk......",
    ".......kRRRRRRRRRRRRRRRRk.......",
    "........kkRRRRRRRRRRRRkk........",
    "..........kkkkRRRRkkkk..........",
    "..............kkkk..............",
});

// IDI_QUESTION: a blue question mark in a speech bubble.
constexpr IconPixels kQuestion = paintIcon({
    "................................",
    "...........kkkkkkkkkk...........",
    ".........kkWWWWWWWWWWkk.........",
    ".......kkWWWWWWWWWWWWWWkk.......",
    ".....kkWWWWWWWWWWWWWWWWWWkk.....",
    "....kWWWWWWWBBBBBBBWWWWWWWWk....",
    "...kWWWWWWWBBBBBBBBBWWWWWWWWk...",
    "...kWWWWWWBBBBWWWBBBBWWWWWWWk...",
    "..kWWWWWWWBBBWWWWWBBBWWWWWWWWk..",
    ".kWWWWWWWWBBBWWWWWBBBWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWBBBWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWBBBBWWWWWWWWWk.",
    "kWWWWWWWWWWWWWWWBBBBWWWWWWWWWWWk",
    "kWWWWWWWWWWWWWWBBBBWWWWWWWWWWWWk",
    "kWWWWWWWWWWWWWBBBBWWWWWWWWWWWWWk",
    ".kWWWWWWWWWWWWBBBWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWBBBWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    "..kWWWWWWWWWWWBBBWWWWWWWWWWWWk..",
    "...kWWWWWWWWWWBBBWWWWWWWWWWWk...",
    "...kWWWWWWWWWWBBBWWWWWWWWWWWk...",
    "....kWWWWWWWWWWWWWWWWWWWWWWk....",
    ".....kkWWWWWWWWWWWWWWWWWWkk.....",
    "......kWWWWWWWWWWWWWWWWkk.......",
    "......kWWWWWWWWWWWWWWkk.........",
    ".....kWWWWkkkkkkkkkkk...........",
    ".....kWWWk......................",
    ".....kWWk.......................",
    "....kWWk........................",
    "....kWk.........................",
    ".....k..........................",
    "................................",
});

// IDI_EXCLAMATION: a black exclamation mark on a yellow warning triangle.
constexpr IconPixels kExclamation = paintIcon({
    "................................",
    "..............kkkk..............",
    "..............kYYk..............",
    ".............kkYYkk.............",
    ".............kYYYYk.............",
    "............kkYYYYkk............",
    "............kYYYYYYk............",
    "...........kkYYYYYYkk...........",
    "...........kYYYYYYYYk...........",
    "..........kkYYYYYYYYkk..........",
    ".........kkYYYkkkkYYYkk.........",
    ".........kYYYYkkkkYYYYk.........",
    "........kkYYYYkkkkYYYYkk........",
    "........kYYYYYkkkkYYYYYk........",
    ".......kkYYYYYkkkkYYYYYkk.......",
    ".......kYYYYYYkkkkYYYYYYk.......",
    "......kkYYYYYYkkkkYYYYYYkk......",
    "......kYYYYYYYYkkYYYYYYYYk......",
    ".....kkYYYYYYYYkkYYYYYYYYkk.....",
    ".....kYYYYYYYYYkkYYYYYYYYYk.....",
    "....kkYYYYYYYYYkkYYYYYYYYYkk....",
    "....kYYYYYYYYYYkkYYYYYYYYYYk....",
    "...kkYYYYYYYYYYYYYYYYYYYYYYkk...",
    "..kkYYYYYYYYYYYkkYYYYYYYYYYYkk..",
    "..kYYYYYYYYYYYYkkYYYYYYYYYYYYk..",
    ".kkYYYYYYYYYYYYkkYYYYYYYYYYYYkk.",
    ".kYYYYYYYYYYYYYYYYYYYYYYYYYYYYk.",
    "kkYYYYYYYYYYYYYYYYYYYYYYYYYYYYkk",
    "kYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYk",
    "kYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "................................",
});

// IDI_ASTERISK: information, a white "i" on a blue disc.
constexpr IconPixels kAsterisk = paintIcon({
    "..............kkkk..............",
    "..........kkkkBBBBkkkk..........",
    "........kkBBBBBBBBBBBBkk........",
    ".......kBBBBBBBBBBBBBBBBk.......",
    "......kBBBBBBBBBBBBBBBBBBk......",
    ".....kBBBBBBBBBBBBBBBBBBBBk.....",
    "....kBBBBBBBBBBBBBBBBBBBBBBk....",
    "...kBBBBBBBBBBWWWWBBBBBBBBBBk...",
    "..kBBBBBBBBBBBWWWWBBBBBBBBBBBk..",
    "..kBBBBBBBBBBBWWWWBBBBBBBBBBBk..",
    ".kBBBBBBBBBBBBWWWWBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBBBBBBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBBBBBBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBWWWWWWBBBBBBBBBBBBk.",
    "kBBBBBBBBBBBBBWWWWBBBBBBBBBBBBBk",
    "kBBBBBBBBBBBBBWWWWBBBBBBBBBBBBBk",
    "kBBBBBBBBBBBBBWWWWBBBBBBBBBBBBBk",
    "kBBBBBBBBBBBBBWWWWBBBBBBBBBBBBBk",
    ".kBBBBBBBBBBBBWWWWBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBWWWWBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBWWWWBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBWWWWBBBBBBBBBBBBk.",
    "..kBBBBBBBBBBBWWWWBBBBBBBBBBBk..",
    "..kBBBBBBBBBWWWWWWWWBBBBBBBBBk..",
    "...kBBBBBBBBWWWWWWWWBBBBBBBBk...",
    "....kBBBBBBBBBBBBBBBBBBBBBBk....",
    ".....kBBBBBBBBBBBBBBBBBBBBk.....",
    "......kBBBBBBBBBBBBBBBBBBk......",
    ".......kBBBBBBBBBBBBBBBBk.......",
    "........kkBBBBBBBBBBBBkk........",
    "..........kkkkBBBBkkkk..........",
    "..............kkkk..............",
});

// IDI_APPLICATION: a plain window.
constexpr IconPixels kApplication = paintIcon({
    "................................",
    "................................",
    "................................",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kbssssbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kbskksbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kbssssbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbbbbbbbbbbbbbbbbbk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kWWWWWWWWWWWWWWWWWWWWWWWWWWWWk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "................................",
    "................................",
    "................................",
});

}  // namespace

// The pointer leads into an array that lives as long as the program, so callers may keep it and
// must not free it. Asking twice for the same kind gives the same pointer. It carries no length,
// so the caller has to know the icon's size, and it may be null, which has to be checked before
// reading pixels.
const std::uint32_t* standardIconPixels(int kind) {
  switch (kind) {
    // This disc and the one for IDI_ASTERISK have the same outline, pixel for pixel; they differ
    // in fill and in the sign inside. A change to the shape of one has to be made in the other if
    // they are to keep matching.
    case IDI_HAND:
      return kHand.data();
    case IDI_QUESTION:
      // The mark sits in the round part of the bubble, and the tail below it points to the lower
      // left. The drawing therefore fills nearly the whole height while the mark itself is above
      // the middle.
      return kQuestion.data();
    case IDI_EXCLAMATION:
      return kExclamation.data();
    case IDI_ASTERISK:
      return kAsterisk.data();
    // The plain window is a kind of its own and not a fallback for unknown kinds. Its drawing
    // leaves three empty rows above and three below, so it looks lower than the two discs, which
    // touch all four edges.
    case IDI_APPLICATION:
      return kApplication.data();
    // A kind without a drawing gives null rather than some other icon, so the caller can tell that
    // there is nothing to draw.
    default:
      return nullptr;
  }
}
