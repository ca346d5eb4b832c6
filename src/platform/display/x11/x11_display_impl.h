#pragma once
// The X11 backend of our display interface. One connection, its windows,
// the font, and the input turned into our events.

#include "platform/display/display.h"

namespace display {
// Xlib's headers define Expose and None as macros: name our kinds first.
inline constexpr EventKind kExposeEvent = EventKind::Expose;
}  // namespace display

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xft/Xft.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/x11/x11_font.h"
#include "platform/display/x11/x11_scale.h"

namespace display {

// Milliseconds of CLOCK_MONOTONIC, for the screen's own bounded waits.
std::int64_t monotonicMillis();

inline Event eventOf(EventKind kind, NativeWindow window) {
  Event event;
  event.kind = kind;
  event.window = window;
  return event;
}

struct X11Atoms {
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom utf8String;
  Atom netWmName;
  Atom netWmIcon;
  Atom netWmPid;
  Atom netFrameExtents;
  Atom netRequestFrameExtents;
  Atom netSupportingWmCheck;
};

// How a TrueColor visual packs red, green and blue.
struct PixelFormat {
  unsigned long redMask = 0;
  unsigned long greenMask = 0;
  unsigned long blueMask = 0;
  unsigned long fromRgb(unsigned red, unsigned green, unsigned blue) const;
  Pixel toArgb(unsigned long value) const;
};

class X11Display final : public Display {
 public:
  static std::unique_ptr<X11Display> open(std::string& error);
  ~X11Display() override;
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  int screenWidth() override { return scale_.down(screenWidth_); }
  int screenHeight() override { return scale_.down(screenHeight_); }
  std::vector<Rect> monitors() override;
  NativeWindow createWindow(const WindowRequest& request) override;
  void destroyWindow(NativeWindow window) override;
  void showWindow(NativeWindow window) override;
  void hideWindow(NativeWindow window) override;
  void setTitle(NativeWindow window, std::string_view utf8) override;
  void setIcon(NativeWindow window, int width, int height, const Pixel* pixels) override;
  Rect windowArea(NativeWindow window) override;
  FrameExtents frameExtents(NativeWindow window) override;
  void fillRect(NativeWindow window, Rect rect, Color color) override;
  void drawText(NativeWindow window, int x, int y, std::string_view text, Color color, bool opaque,
                Color background, bool underline, Rect clip) override;
  void putPixels(NativeWindow window, int x, int y, int width, int height,
                 const Pixel* pixels) override;
  void copyArea(NativeWindow window, Rect source, int dx, int dy) override;
  void flush() override;
  FontMetrics fontMetrics() override { return font_.metrics(); }
  int textWidth(std::string_view text) override { return font_.width(text); }
  bool nextEvent(Event& event) override;
  void waitForEvent(std::optional<std::uint64_t> until) override;
  bool eventsWaiting();  // Xlib holds an event, or the socket, read at most once a millisecond, had one
  bool seesInputAnywhere() override { return xiOpcode_ >= 0; }
  PointerState queryPointer() override;
  bool breakKeyDown() override;
  void grabPointer(NativeWindow window) override;
  void ungrabPointer() override;
  void setPointerShape(NativeWindow window, PointerShape shape) override;

  // From Xlib's fatal I/O error hook: the server is gone.
  void markLost() { lost_ = true; }

 private:
  // In the screen's own pixels, as every field of the backend: the
  // interface's units are multiplied and divided by scale_ at its calls.
  struct WindowState {
    WindowKind kind = WindowKind::TopLevel;
    bool savesUnder = false;
    std::string title;  // UTF-8
    PointerShape pointer = PointerShape::Arrow;
    Rect area;  // the native window, screen coordinates
    FrameExtents extents;
    ::Window parent = 0;
    bool shown = false;  // mapped, and placed by the window manager
    // Unmapped by the window manager while shown: its area reads as empty,
    // and restored holds the area it comes back to.
    bool iconic = false;
    Rect restored;
    // The window manager did not tell its frame in time: the size is set
    // again from the frame's outer rectangle when it does.
    bool fitPending = false;
    Rect outer;
    // Everything is drawn into store, then copied onto the window, and
    // what the window loses comes back from it.
    Pixmap store = 0;
    int storeWidth = 0;
    int storeHeight = 0;
    XftDraw* draw = nullptr;  // on store
    Rect drawClip{0, 0, -1, -1};  // the clip last given to draw
  };

  // What a pop-up that saves under uncovers when it goes: the exposures the
  // server makes for the request that unmapped it (by its serial number),
  // within its rectangle, are filled from the stores and not reported.
  struct Uncovered {
    unsigned long serial = 0;
    Rect rect;  // screen coordinates
  };

  // What a wait makes of one event: queue it as usual, drop it, drop it and
  // stop waiting, or queue it and stop waiting.
  enum class Verdict { Keep, Drop, Done, Last };
  using Judge = std::function<Verdict(const XEvent&)>;

  explicit X11Display(::Display* connection);
  bool setUp(std::string& error);

  WindowState* find(NativeWindow window);
  // Hands one event of the server to the part that deals with its kind.
  void translate(XEvent& event);
  void noteMapping(XMappingEvent& mapping);
  void translateExpose(NativeWindow window, const XExposeEvent& expose);
  void translateKeyEvent(XKeyEvent& key, bool down);
  void translateButton(NativeWindow window, const XButtonEvent& button);
  void translateMotion(NativeWindow window, const XMotionEvent& motion);
  void translateClientMessage(NativeWindow window, const XClientMessageEvent& message);
  void translatePointer(NativeWindow window, EventKind kind, int x, int y, int rootX, int rootY,
                        unsigned state, Button button);
  void placePointer(Event& event, int x, int y, int rootX, int rootY) const;
  // The window's inside, in screen coordinates, as the server has it now.
  bool askArea(::Window window, Rect& area);

  // The window manager's placement of our windows (x11_placement.cpp).
  void noteConfigure(NativeWindow window, WindowState& state, const XConfigureEvent& configure);
  void noteUnmapped(NativeWindow window, WindowState& state);
  void noteMapped(NativeWindow window, WindowState& state);
  void noteReparent(NativeWindow window, WindowState& state, const XReparentEvent& reparent);
  void noteProperty(NativeWindow window, WindowState& state, const XPropertyEvent& property);
  void noteArea(NativeWindow window, WindowState& state, Rect area);
  void locate(NativeWindow window, WindowState& state, int width, int height);
  // Handles events as they come until judge says Done or the time is up.
  bool await(int milliseconds, const Judge& judge);
  bool windowManagerRunning();
  // False when the window manager did not answer in time.
  bool askFrameExtents(::Window window, FrameExtents& extents);
  bool readFrameExtents(::Window window, FrameExtents& extents);
  void noteKeyCodes();
  void selectScreenInput();
  void noteButtonMapping();
  void translateScreenInput(XGenericEventCookie& cookie);
  void noteScreenButton(int button, bool down);
  void noteScreenKey(KeyCode code, bool down);
  XftColor xftColor(Color color) const;
  XImage* makeImage(int width, int height, const Pixel* pixels);
  void setForeground(Color color);

  // The backing store (x11_backing_store.cpp).
  bool makeStore(NativeWindow window, WindowState& state);
  void resizeStore(WindowState& state, int width, int height);
  void freeStore(WindowState& state);
  // Copies the store's rect (window coordinates) onto the window.
  void showStored(NativeWindow window, const WindowState& state, Rect rect);
  void noteUncovering(const WindowState& popup);
  // Gives an exposed part back from the store; true when it was uncovered
  // by a pop-up that saves under, and so is not to be reported.
  bool restoreExposed(const XExposeEvent& expose);

  // The window manager's frame (x11_frame.cpp).
  void placeTopLevel(::Window window, WindowState& state, const Rect& outer);
  void fitFrameAfterMapping(NativeWindow window);
  void fitToOuter(::Window window, WindowState& state);
  bool extentsFromParent(::Window window, FrameExtents& extents);

  // What the desktop reads from our windows (x11_window_properties.cpp).
  void describeWindow(::Window window, const WindowState& state);
  ::Window mainWindow() const;
  Cursor arrowCursor();

  // The interface's units from ours.
  Rect logicalArea(const WindowState& state) const { return scale_.down(state.area); }

  ::Display* x_;
  int screen_ = 0;
  ::Window root_ = 0;
  Visual* visual_ = nullptr;
  Colormap colormap_ = 0;
  int depth_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  PixelFormat format_;
  GC gc_ = nullptr;
  unsigned long foreground_ = 0;
  Scale scale_;
  X11Font font_;
  X11Atoms atoms_{};
  Cursor arrow_ = 0;
  Cursor hidden_ = 0;
  std::vector<Uncovered> uncovered_;
  std::vector<KeyCode> pauseKeys_;
  std::vector<KeyCode> controlKeys_;
  // Input anywhere on the screen: XInput's opcode, -1 without XInput 2.2.
  int xiOpcode_ = -1;
  std::vector<unsigned char> buttonMap_;  // device button - 1 -> pointer button
  std::array<int, 4> buttonsHeld_{};      // by pointer button, how many devices hold it
  std::bitset<256> keysDown_;             // of pauseKeys_ and controlKeys_
  bool screenBreak_ = false;
  std::map<NativeWindow, WindowState> windows_;
  std::deque<Event> queue_;
  // The buttons as last asked of the server; the same answer serves every
  // query until the next wait, event or request, for a millisecond at most,
  // so a poll of the three buttons costs one round trip. After any request
  // the query is a round trip again, which the tests use to settle.
  std::optional<PointerState> pointer_;
  std::int64_t pointerAskedAt_ = 0;
  unsigned long pointerRequest_ = 0;
  bool lost_ = false;
  bool lostReported_ = false;
  static constexpr std::int64_t kNeverRead = INT64_MIN / 2;
  std::int64_t emptyReadAt_ = kNeverRead;  // monotonic microseconds of the last read that found nothing
  unsigned long flushedBefore_ = 0;        // XNextRequest at the last flush
  int timer_ = -1;                         // a timerfd: the waits' deadlines
  std::uint64_t timerAt_ = 0;              // the moment it is set to (monotonic microseconds)
};

}  // namespace display
