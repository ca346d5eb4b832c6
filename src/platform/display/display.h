#pragma once
// The one interface between our windowing layer and a screen. The X11
// backend talks to a real X server; the memory backend is a headless twin
// for tests. Everything above this line is backend-independent.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace display {

using NativeWindow = std::uint32_t;  // 0 means none

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

inline Rect intersect(const Rect& a, const Rect& b) {
  const int left = a.x > b.x ? a.x : b.x;
  const int top = a.y > b.y ? a.y : b.y;
  const int right = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
  const int bottom = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Color&) const = default;
};

// Pixels as 0xAARRGGBB; an alpha of 0 is left undrawn by putPixels.
using Pixel = std::uint32_t;

struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

struct FontMetrics {
  int height = 0;           // ascent + descent
  int ascent = 0;
  int externalLeading = 0;  // recommended gap between lines
  int averageWidth = 0;
};

enum class WindowKind {
  TopLevel,  // managed by the window manager: frame, caption, close box
  Popup,     // unmanaged, undecorated, above the others (menus, alerts)
};

struct WindowRequest {
  WindowKind kind = WindowKind::TopLevel;
  Rect outer;               // TopLevel: the frame's outer rectangle; Popup: the window itself
  std::string_view title;   // UTF-8
  // A pop-up whose going uncovers nothing to repaint: what it covered comes
  // back without an Expose.
  bool savesUnder = false;
};

enum class PointerShape { Arrow, Hidden };

enum class EventKind {
  KeyDown,
  KeyUp,
  ButtonDown,
  ButtonUp,
  PointerMove,
  Expose,         // rect was uncovered: the window shows again what it held there
  Configure,      // the window's area on the screen changed (rect, screen coordinates)
  CloseRequest,   // the window manager asks the window to close
  EndSession,     // the session is ending (SIGTERM and the like)
  DisplayLost,    // the connection to the screen is gone
  // Input anywhere on the screen, whichever window it goes to, for the
  // present state of the buttons and the break key.
  ScreenButtonDown,  // button
  ScreenButtonUp,
  BreakKeyDown,      // Ctrl+Pause/Break
  BreakKeyUp,
};

enum class Button { None = 0, Left = 1, Middle = 2, Right = 3 };

// Modifier state carried by input events.
enum Modifier : unsigned {
  ModShift = 1,
  ModControl = 2,
  ModAlt = 4,
};

struct Event {
  EventKind kind = EventKind::KeyDown;
  NativeWindow window = 0;
  Rect rect;                // Expose (window coordinates), Configure (screen coordinates)
  int x = 0;                // pointer, window coordinates
  int y = 0;
  int rootX = 0;            // pointer, screen coordinates
  int rootY = 0;
  Button button = Button::None;
  unsigned modifiers = 0;
  int virtualKey = 0;       // our virtual-key code (virtual_keys.h)
  int character = -1;       // the Windows-1252 byte the key types, -1 for none
  int scanCode = 0;
};

struct PointerState {
  int rootX = 0;
  int rootY = 0;
  bool left = false;
  bool middle = false;
  bool right = false;
};

class Display {
 public:
  virtual ~Display() = default;

  virtual int screenWidth() = 0;
  virtual int screenHeight() = 0;
  // The monitors the screen is made of, first the primary one; at least one.
  virtual std::vector<Rect> monitors() = 0;

  // Windows. A TopLevel window's native area is the frame's inside: the
  // window manager's decorations lie around it, within request.outer.
  // A window keeps what is drawn in it: covered and uncovered, or resized
  // (the top-left part stays), it shows it again.
  virtual NativeWindow createWindow(const WindowRequest& request) = 0;
  virtual void destroyWindow(NativeWindow window) = 0;
  virtual void showWindow(NativeWindow window) = 0;
  virtual void hideWindow(NativeWindow window) = 0;
  virtual void setTitle(NativeWindow window, std::string_view utf8) = 0;
  virtual void setIcon(NativeWindow window, int width, int height, const Pixel* pixels) = 0;
  // The native area in screen coordinates, as last known (no round trip).
  virtual Rect windowArea(NativeWindow window) = 0;
  virtual FrameExtents frameExtents(NativeWindow window) = 0;

  // Drawing, in window coordinates, clipped to clip.
  virtual void fillRect(NativeWindow window, Rect rect, Color color) = 0;
  // Text is Windows-1252 bytes; with opaque, the text's box is filled with background first.
  virtual void drawText(NativeWindow window, int x, int y, std::string_view text, Color color,
                        bool opaque, Color background, bool underline, Rect clip) = 0;
  virtual void putPixels(NativeWindow window, int x, int y, int width, int height,
                         const Pixel* pixels) = 0;
  // Moves the pixels of source by (dx, dy), within the window.
  virtual void copyArea(NativeWindow window, Rect source, int dx, int dy) = 0;
  virtual void flush() = 0;

  // The one font of the desktop.
  virtual FontMetrics fontMetrics() = 0;
  virtual int textWidth(std::string_view text) = 0;

  // Input.
  virtual bool nextEvent(Event& event) = 0;        // never blocks
  // Blocks until an event is pending or the moment `until` of the running
  // clock (platform::runningClockMicros) has come; none waits for ever. The
  // moment is absolute: time taken after the caller chose it, before the
  // sleep, does not move the wake. The memory backend moves its virtual
  // clock instead of sleeping.
  virtual void waitForEvent(std::optional<std::uint64_t> until) = 0;
  // Whether ScreenButton and BreakKey events tell every press and release
  // on the screen. Without them, queryPointer and breakKeyDown ask.
  virtual bool seesInputAnywhere() = 0;
  virtual PointerState queryPointer() = 0;
  virtual bool breakKeyDown() = 0;                 // Ctrl+Break held now
  virtual void grabPointer(NativeWindow window) = 0;
  virtual void ungrabPointer() = 0;
  // What the pointer looks like over the window; every window starts with
  // the arrow.
  virtual void setPointerShape(NativeWindow window, PointerShape shape) = 0;
};

}  // namespace display
