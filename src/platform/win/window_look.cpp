/*
 * Draws the grey boxes with a raised or sunken edge, and supplies the font measurements used for
 * layout.
 */
#include "platform/win/window_look.h"

#include "platform/win/desktop_state.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

// Right and bottom are exclusive, so the last lines lie one pixel inside them. The dark lines come
// second and therefore own the top right and bottom left corners.
void edges(display::NativeWindow native, const RECT& b, display::Color light, display::Color dark) {
  const int w = b.right - b.left;
  const int h = b.bottom - b.top;
  if (w <= 0 || h <= 0) return;
  screen().fillRect(native, {b.left, b.top, w, 1}, light);
  screen().fillRect(native, {b.left, b.top, 1, h}, light);
  screen().fillRect(native, {b.left, b.bottom - 1, w, 1}, dark);
  screen().fillRect(native, {b.right - 1, b.top, 1, h}, dark);
}

}  // namespace

void drawRaisedBox(display::NativeWindow native, const RECT& box) {
  screen().fillRect(native, toRect(box), kFaceGrey);
  edges(native, box, kWhite, kShadowGrey);
}

// Swapping the two edge colours is all that makes the box look pressed in.
void drawSunkenBox(display::NativeWindow native, const RECT& box) {
  screen().fillRect(native, toRect(box), kFaceGrey);
  edges(native, box, kShadowGrey, kWhite);
}

const display::FontMetrics& systemFont() {
  auto& font = desktop().systemFont;
  // The screen is asked once, at first use; later calls return the stored metrics.
  if (!font) font = screen().fontMetrics();
  return *font;
}

}  // namespace win
