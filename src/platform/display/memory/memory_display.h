#pragma once
// A headless screen for tests: a framebuffer, input played from a script at
// virtual times, and a virtual clock that moves only when the program waits.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/display.h"

namespace display {

// Thrown when the program waits with no scripted input left, or runs past
// the time limit: a test that ends this way has hung.
struct ScriptEnded : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct MemoryWindow {
  NativeWindow id = 0;
  WindowKind kind = WindowKind::TopLevel;
  Rect outer;  // frame included
  Rect area;   // what the program draws in
  std::string title;
  bool visible = false;
  bool hasIcon = false;
  bool savesUnder = false;
  PointerShape pointer = PointerShape::Arrow;
  // What the window holds, row by row over its area; the screen shows the
  // parts no window above covers.
  std::vector<Pixel> pixels;
};

class MemoryDisplay : public Display {
 public:
  // The font: every glyph 8 pixels wide, 16 high.
  static constexpr int kGlyphWidth = 8;
  static constexpr int kGlyphHeight = 16;
  static constexpr int kAscent = 13;
  // The window manager's frame around a TopLevel window.
  static constexpr FrameExtents kFrame{1, 1, 20, 5};
  static constexpr Pixel kRootColor = 0xFF000000;  // also what a window holds before it is drawn in

  explicit MemoryDisplay(int width = 640, int height = 480);
  ~MemoryDisplay() override;
  MemoryDisplay(const MemoryDisplay&) = delete;
  MemoryDisplay& operator=(const MemoryDisplay&) = delete;

  // The script, in milliseconds of virtual time. Events at the same time
  // keep the order in which they were scripted.
  void keyDown(std::uint32_t at, int virtualKey, int character = -1, unsigned modifiers = 0);
  void keyUp(std::uint32_t at, int virtualKey, unsigned modifiers = 0);
  void keyPress(std::uint32_t at, int virtualKey, int character = -1, unsigned modifiers = 0);
  void typeText(std::uint32_t at, std::string_view text, std::uint32_t spacing = 10);
  void pointerMove(std::uint32_t at, int x, int y);
  void buttonDown(std::uint32_t at, Button button, int x, int y);
  void buttonUp(std::uint32_t at, Button button, int x, int y);
  void click(std::uint32_t at, int x, int y, Button button = Button::Left);
  void breakDown(std::uint32_t at);  // Ctrl+Break pressed and held
  void breakUp(std::uint32_t at);
  void closeRequest(std::uint32_t at);  // to the first TopLevel window
  void endSession(std::uint32_t at);
  void expose(std::uint32_t at, Rect screenRect);  // uncovered, as by a window that went away
  void resize(std::uint32_t at, int width, int height);  // the first TopLevel's area, keeping its top-left
  void call(std::uint32_t at, std::function<void()> action);
  // The program held up for that long from at, as a stopped process or a
  // flush that a frozen X server blocks: the wait under way then ends late.
  void stall(std::uint32_t at, std::uint32_t milliseconds);
  // Every wait that sleeps ends that much after what ended it, as on a busy
  // machine whose scheduler gives the program the processor late.
  void setWakeDelay(std::uint32_t milliseconds) { wakeDelayMicros_ = std::uint64_t(milliseconds) * 1000; }
  // Virtual time after which a program still running is taken as hung.
  void setTimeLimit(std::uint32_t milliseconds) { timeLimitMicros_ = std::uint64_t(milliseconds) * 1000; }

  // What the screen shows.
  Pixel pixel(int x, int y) const;
  const std::vector<MemoryWindow>& windows() const { return windows_; }
  const MemoryWindow* firstTopLevel() const;
  const MemoryWindow* topPopup() const;
  std::uint64_t micros() const { return nowMicros_; }
  std::uint32_t millis() const { return std::uint32_t(nowMicros_ / 1000); }
  // The screen as a binary PPM, for looking at a failing test.
  void savePpm(const std::string& path) const;

  // The monitors the screen is made of, the primary first; one by default.
  void setMonitors(std::vector<Rect> monitors) { monitors_ = std::move(monitors); }

  // Display.
  int screenWidth() override { return width_; }
  int screenHeight() override { return height_; }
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
  void flush() override {}
  FontMetrics fontMetrics() override;
  int textWidth(std::string_view text) override;
  bool nextEvent(Event& event) override;
  void waitForEvent(std::optional<std::uint64_t> until) override;
  bool seesInputAnywhere() override { return true; }
  PointerState queryPointer() override;
  bool breakKeyDown() override;
  void grabPointer(NativeWindow window) override { grab_ = window; }
  void ungrabPointer() override { grab_ = 0; }
  void setPointerShape(NativeWindow window, PointerShape shape) override;

 private:
  struct Scripted {
    Event event;
    std::function<void()> action;
  };

  void schedule(std::uint32_t at, Scripted item);
  void advance();  // moves what is due into pending_
  void apply(Scripted& item);
  MemoryWindow* find(NativeWindow window);
  MemoryWindow* windowAt(int x, int y);
  void uncover(const MemoryWindow& gone);
  void compose(const Rect& screenRect);
  bool visibleAt(const MemoryWindow& window, int x, int y) const;
  void setPixel(MemoryWindow& window, int x, int y, Pixel value, const Rect& clip);
  void drawGlyph(MemoryWindow& window, int x, int y, unsigned char code, Pixel ink,
                 const Rect& clip);

  int width_;
  int height_;
  std::vector<Pixel> screen_;
  std::vector<Rect> monitors_;
  std::vector<MemoryWindow> windows_;  // bottom to top
  NativeWindow nextId_ = 1;
  NativeWindow grab_ = 0;
  std::uint64_t nowMicros_ = 0;
  std::uint64_t timeLimitMicros_ = 3'600'000'000ull;
  std::uint64_t wakeDelayMicros_ = 0;
  std::multimap<std::uint64_t, Scripted> script_;
  std::vector<Event> pending_;
  PointerState pointer_;
  bool breakDown_ = false;
  static constexpr int kPollLimit = 10'000'000;
  int pollsSinceWait_ = 0;
};

}  // namespace display
