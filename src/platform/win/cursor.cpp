// The pointer's shape. The screen shows it per window, so setting it sets
// it on the window the pointer is over, or on the one that has captured it.

#include "platform/win/desktop_state.h"
#include "platform/win/input_routing.h"
#include "platform/win/window.h"

struct Cursor {
  display::PointerShape shape = display::PointerShape::Arrow;
};

namespace {
const Cursor arrowCursor{display::PointerShape::Arrow};
}

using namespace win;

HCURSOR LoadCursor(HINSTANCE, int id) { return id == IDC_ARROW ? &arrowCursor : nullptr; }

HCURSOR SetCursor(HCURSOR cursor) {
  auto& state = desktop();
  const HCURSOR previous = state.cursor;
  state.cursor = cursor;
  HWND over = GetCapture();
  if (!over) over = WindowFromPoint(pointerPosition());
  if (HWND top = topLevelOf(over); top && top->native)
    screen().setPointerShape(top->native, cursor ? cursor->shape : display::PointerShape::Hidden);
  return previous;
}
