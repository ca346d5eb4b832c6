/*
 * Plays a timed script of input into an event queue and draws windows into pixel arrays, all on a
 * clock of its own. The script methods file items under their time; advance takes out those due
 * and runs their action or hands them to apply, which updates the input state, finds the window
 * and queues the event for nextEvent. A wait moves the clock to the next item or deadline. Windows
 * keep their own pixels, while the screen array holds what is topmost, so setPixel writes both and
 * compose rebuilds the screen. The order of windows_ is the stacking order, bottom first.
 */
#include "platform/display/memory/memory_display.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/display/virtual_keys.h"

namespace display {
namespace {

// The display made last. The clock source is a plain function without an object, so it finds the
// display's time through this pointer.
MemoryDisplay* current = nullptr;

std::uint64_t virtualMicros() { return current ? current->micros() : 0; }

// The top byte is set so that the pixel counts as drawn: red 1, green 2, blue 3 gives 0xFF010203.
Pixel toPixel(Color c) { return 0xFF000000u | (Pixel(c.red) << 16) | (Pixel(c.green) << 8) | c.blue; }

// The right and bottom edges lie outside, so a rectangle of width or height 0 contains no point.
bool contains(const Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace

MemoryDisplay::MemoryDisplay(int width, int height)
    : width_(width),
      height_(height),
      screen_(std::size_t(width) * std::size_t(height), kRootColor),
      monitors_{{0, 0, width, height}} {
  current = this;
  // Setting the source also drops the clock's hold and its last reading, so a new display's time
  // may start earlier than the last one stood.
  platform::setClockSource(virtualMicros);
}

MemoryDisplay::~MemoryDisplay() {
  // When a newer display has taken over, its clock stays in place; otherwise the program's clock
  // goes back to the monotonic one.
  if (current == this) {
    current = nullptr;
    platform::setClockSource(nullptr);
  }
}

void MemoryDisplay::schedule(std::uint32_t at, Scripted item) {
  // Milliseconds become microseconds in 64 bits: in 32 bits the product would wrap from 4,294,968
  // ms on, about 71 minutes.
  script_.emplace(std::uint64_t(at) * 1000, std::move(item));
}

void MemoryDisplay::keyDown(std::uint32_t at, int virtualKey, int character, unsigned modifiers) {
  Scripted item;
  item.event.kind = EventKind::KeyDown;
  item.event.virtualKey = virtualKey;
  item.event.character = character;
  item.event.modifiers = modifiers;
  // A scan code made from the low 7 bits of the virtual key; keyUp makes the same one, so press
  // and release match.
  item.event.scanCode = virtualKey & 0x7F;
  schedule(at, std::move(item));
}

void MemoryDisplay::keyUp(std::uint32_t at, int virtualKey, unsigned modifiers) {
  Scripted item;
  item.event.kind = EventKind::KeyUp;
  item.event.virtualKey = virtualKey;
  item.event.modifiers = modifiers;
  item.event.scanCode = virtualKey & 0x7F;
  schedule(at, std::move(item));
}

void MemoryDisplay::keyPress(std::uint32_t at, int virtualKey, int character, unsigned modifiers) {
  keyDown(at, virtualKey, character, modifiers);
  keyUp(at, virtualKey, modifiers);
}

void MemoryDisplay::typeText(std::uint32_t at, std::string_view text, std::uint32_t spacing) {
  for (unsigned char c : text) {
    // The key is the character's own code, but a small letter takes its capital's key: "a" is key
    // 65 with character 97. No modifier is passed, not even for capitals.
    int key = c;
    if (c >= 'a' && c <= 'z') key = c - 'a' + 'A';
    // Either line end presses Return and types character 13, so "\r\n" gives two presses.
    if (c == '\r' || c == '\n') key = VK_RETURN;
    keyPress(at, key, c == '\n' ? '\r' : c);
    at += spacing;
  }
}

void MemoryDisplay::pointerMove(std::uint32_t at, int x, int y) {
  Scripted item;
  item.event.kind = EventKind::PointerMove;
  item.event.rootX = x;
  item.event.rootY = y;
  schedule(at, std::move(item));
}

void MemoryDisplay::buttonDown(std::uint32_t at, Button button, int x, int y) {
  Scripted item;
  item.event.kind = EventKind::ButtonDown;
  item.event.button = button;
  item.event.rootX = x;
  item.event.rootY = y;
  schedule(at, std::move(item));
}

void MemoryDisplay::buttonUp(std::uint32_t at, Button button, int x, int y) {
  Scripted item;
  item.event.kind = EventKind::ButtonUp;
  item.event.button = button;
  item.event.rootX = x;
  item.event.rootY = y;
  schedule(at, std::move(item));
}

void MemoryDisplay::click(std::uint32_t at, int x, int y, Button button) {
  // The move comes first, so the window gets a pointer move to the place before the press there;
  // the release follows 20 ms after the press.
  pointerMove(at, x, y);
  buttonDown(at, button, x, y);
  buttonUp(at + 20, button, x, y);
}

// apply knows the break key by VK_CANCEL alone, and sets the state that breakKeyDown reads.
void MemoryDisplay::breakDown(std::uint32_t at) { keyDown(at, VK_CANCEL, -1, ModControl); }

void MemoryDisplay::breakUp(std::uint32_t at) { keyUp(at, VK_CANCEL, ModControl); }

void MemoryDisplay::closeRequest(std::uint32_t at) {
  Scripted item;
  item.event.kind = EventKind::CloseRequest;
  schedule(at, std::move(item));
}

void MemoryDisplay::endSession(std::uint32_t at) {
  Scripted item;
  item.event.kind = EventKind::EndSession;
  schedule(at, std::move(item));
}

void MemoryDisplay::expose(std::uint32_t at, Rect screenRect) {
  // A window that is not in the list stands for what covered the area. The action looks at the
  // windows when it falls due, not when it is scheduled.
  call(at, [this, screenRect] {
    MemoryWindow gone;
    gone.area = screenRect;
    uncover(gone);
  });
}

void MemoryDisplay::resize(std::uint32_t at, int width, int height) {
  Scripted item;
  item.event.kind = EventKind::Configure;
  // The position is a placeholder: apply changes the size alone and then puts the window's real
  // area into the event.
  item.event.rect = {0, 0, width, height};
  schedule(at, std::move(item));
}

void MemoryDisplay::call(std::uint32_t at, std::function<void()> action) {
  Scripted item;
  // An item with an action is run by advance and does not reach apply, so its default event is not
  // queued.
  item.action = std::move(action);
  schedule(at, std::move(item));
}

void MemoryDisplay::stall(std::uint32_t at, std::uint32_t milliseconds) {
  // Time passes here without a wait. The loop in advance reads the clock afresh, so after a stall
  // of 50 ms at 100, a key due at 120 is applied at once, with the clock at 150.
  call(at, [this, milliseconds] { nowMicros_ += std::uint64_t(milliseconds) * 1000; });
}

const MemoryWindow* MemoryDisplay::firstTopLevel() const {
  // Hidden windows count too, unlike in topPopup. The pointer leads into windows_, so it holds
  // until a window is made or destroyed.
  for (const auto& w : windows_)
    if (w.kind == WindowKind::TopLevel) return &w;
  return nullptr;
}

const MemoryWindow* MemoryDisplay::topPopup() const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (it->kind == WindowKind::Popup && it->visible) return &*it;
  return nullptr;
}

Pixel MemoryDisplay::pixel(int x, int y) const {
  // Off the screen reads as bare root, so a caller need not check its coordinates.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kRootColor;
  return screen_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

void MemoryDisplay::savePpm(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  // A file that cannot be opened is passed over silently.
  if (!file) return;
  std::fprintf(file, "P6\n%d %d\n255\n", width_, height_);
  for (Pixel p : screen_) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
}

// Input ---------------------------------------------------------------------

void MemoryDisplay::apply(Scripted& item) {
  Event& e = item.event;
  switch (e.kind) {
    case EventKind::PointerMove:
    case EventKind::ButtonDown:
    case EventKind::ButtonUp: {
      // The pointer state changes before a window is sought, so queryPointer is right even where
      // the pointer is over none.
      pointer_.rootX = e.rootX;
      pointer_.rootY = e.rootY;
      const bool down = e.kind == EventKind::ButtonDown;
      if (e.button == Button::Left) pointer_.left = down;
      if (e.button == Button::Middle) pointer_.middle = down;
      if (e.button == Button::Right) pointer_.right = down;
      // The screen-wide event goes in ahead of the window's own, and before the return below, so a
      // press beside all windows is still told.
      if (e.kind != EventKind::PointerMove) {
        Event anywhere = e;
        anywhere.kind = down ? EventKind::ScreenButtonDown : EventKind::ScreenButtonUp;
        pending_.push_back(anywhere);
      }
      // A grab sends pointer input to its window wherever the pointer is; the window coordinates
      // may then be negative or beyond its size.
      MemoryWindow* target = grab_ ? find(grab_) : windowAt(e.rootX, e.rootY);
      if (!target) return;
      e.window = target->id;
      e.x = e.rootX - target->area.x;
      e.y = e.rootY - target->area.y;
      break;
    }
    case EventKind::KeyDown:
    case EventKind::KeyUp:
      // The state and the screen-wide event come first; the key itself follows as an ordinary key
      // event.
      if (e.virtualKey == VK_CANCEL) {
        breakDown_ = e.kind == EventKind::KeyDown;
        Event anywhere;
        anywhere.kind = breakDown_ ? EventKind::BreakKeyDown : EventKind::BreakKeyUp;
        pending_.push_back(anywhere);
      }
      // Keys go to the first top-level window even when a pop-up lies above it. With no such
      // window the event is still queued, with window 0.
      if (const MemoryWindow* top = firstTopLevel()) e.window = top->id;
      e.x = pointer_.rootX;
      e.y = pointer_.rootY;
      break;
    case EventKind::CloseRequest:
    case EventKind::Configure: {
      MemoryWindow* top = nullptr;
      for (auto& w : windows_)
        if (w.kind == WindowKind::TopLevel) {
          top = &w;
          break;
        }
      // Without a top-level window there is nobody to ask or resize, and the event is dropped.
      if (!top) return;
      e.window = top->id;
      if (e.kind == EventKind::Configure) {
        const Rect before = top->area;
        // The top-left part both sizes share is copied row by row, as the row length changes: from
        // width 4 to 6, pixel (1, 2) moves from index 9 to 13. New parts start in the root colour.
        std::vector<Pixel> kept(std::size_t(e.rect.width) * std::size_t(e.rect.height), kRootColor);
        for (int y = 0; y < std::min(before.height, e.rect.height); ++y)
          for (int x = 0; x < std::min(before.width, e.rect.width); ++x)
            kept[std::size_t(y) * std::size_t(e.rect.width) + std::size_t(x)] =
                top->pixels[std::size_t(y) * std::size_t(before.width) + std::size_t(x)];
        top->pixels = std::move(kept);
        top->area.width = e.rect.width;
        top->area.height = e.rect.height;
        top->outer.width = e.rect.width + kFrame.left + kFrame.right;
        top->outer.height = e.rect.height + kFrame.top + kFrame.bottom;
        // The program is told the area with its place on the screen, as a Configure event
        // promises.
        e.rect = top->area;
        // The old area is composed for what a smaller window lays bare, the new one for what a
        // larger window covers. Both need the new pixels and size to be in place already.
        compose(before);
        compose(top->area);
      }
      break;
    }
    default:
      break;
  }
  pending_.push_back(e);
}

void MemoryDisplay::advance() {
  // The clock and the script are looked at again for each item, since an action may move the one
  // or add to the other.
  while (!script_.empty() && script_.begin()->first <= nowMicros_) {
    // The item leaves the script before it runs, so an action that itself leads to advance does
    // not meet it again.
    Scripted item = std::move(script_.begin()->second);
    script_.erase(script_.begin());
    if (item.action) {
      item.action();
      continue;
    }
    apply(item);
  }
}

bool MemoryDisplay::nextEvent(Event& event) {
  // Virtual time moves only when the program waits; a program that polls
  // on and on without waiting would never end.
  if (++pollsSinceWait_ > kPollLimit) throw ScriptEnded("the program polls on without ever waiting");
  // Items due at the present moment join the queue before it is found empty. Successful polls
  // count toward the limit as well.
  advance();
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.erase(pending_.begin());
  return true;
}

void MemoryDisplay::waitForEvent(std::optional<std::uint64_t> until) {
  pollsSinceWait_ = 0;
  advance();
  // With something pending the wait ends at once and no time passes.
  if (!pending_.empty()) return;
  if (!until) {
    if (script_.empty()) throw ScriptEnded("the program waits for input and the script is over");
    nowMicros_ = std::max(nowMicros_, script_.begin()->first);
  } else {
    // At least one microsecond passes even when the deadline is already behind, so repeated waits
    // still move time. With the clock at 5,000, a deadline of 20,000 and an item at 12,000, the
    // wake is at 12,000.
    std::uint64_t wake = std::max(*until, nowMicros_ + 1);
    if (!script_.empty()) wake = std::min(wake, std::max(nowMicros_ + 1, script_.begin()->first));
    nowMicros_ = wake;
  }
  // The delay is added after the wake is chosen, like a system slow to wake the program: a delay
  // of 300 turns 12,000 into 12,300, and items due in between are applied too.
  nowMicros_ += wakeDelayMicros_;
  if (nowMicros_ > timeLimitMicros_) throw ScriptEnded("the program is still running at the time limit");
  // The wait may still end with nothing pending, for instance when the item was an action or a
  // pointer move over no window.
  advance();
}

PointerState MemoryDisplay::queryPointer() {
  // Brings the state up to the present moment; events queued on the way stay for nextEvent.
  advance();
  return pointer_;
}

bool MemoryDisplay::breakKeyDown() {
  advance();
  return breakDown_;
}

// Windows -------------------------------------------------------------------

MemoryWindow* MemoryDisplay::find(NativeWindow window) {
  // The result points into windows_, so it must not be kept across createWindow or destroyWindow.
  for (auto& w : windows_)
    if (w.id == window) return &w;
  return nullptr;
}

MemoryWindow* MemoryDisplay::windowAt(int x, int y) {
  // From the back of the list, so the topmost visible window wins.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if (it->visible && contains(it->area, x, y)) return &*it;
  return nullptr;
}

NativeWindow MemoryDisplay::createWindow(const WindowRequest& request) {
  MemoryWindow w;
  w.id = nextId_++;
  w.kind = request.kind;
  w.outer = request.outer;
  w.title = std::string(request.title);
  w.area = request.outer;
  w.savesUnder = request.kind == WindowKind::Popup && request.savesUnder;
  if (request.kind == WindowKind::TopLevel) {
    // The drawable area is what the frame leaves of the requested outer rectangle.
    w.area = {request.outer.x + kFrame.left, request.outer.y + kFrame.top,
              request.outer.width - kFrame.left - kFrame.right, request.outer.height - kFrame.top - kFrame.bottom};
  }
  // A request smaller than the frame would give a negative size, which as std::size_t would be
  // huge; it gets no pixels instead. The number of pixels must match the area, since all indexing
  // relies on it.
  w.pixels.assign(std::size_t(std::max(0, w.area.width)) * std::size_t(std::max(0, w.area.height)), kRootColor);
  // Popups stay above every TopLevel window.
  if (request.kind == WindowKind::Popup) {
    windows_.push_back(w);
  } else {
    auto firstPopup = std::find_if(windows_.begin(), windows_.end(),
                                   [](const MemoryWindow& m) { return m.kind == WindowKind::Popup; });
    // A new top-level window lies above the older ones and below the first pop-up, so
    // firstTopLevel keeps finding the oldest.
    windows_.insert(firstPopup, w);
  }
  return w.id;
}

void MemoryDisplay::compose(const Rect& screenRect) {
  // Cut to the screen first, as a window may reach beyond it and the index below has no check of
  // its own.
  const Rect onScreen = intersect(screenRect, {0, 0, width_, height_});
  for (int y = onScreen.y; y < onScreen.y + onScreen.height; ++y)
    for (int x = onScreen.x; x < onScreen.x + onScreen.width; ++x) {
      const MemoryWindow* top = windowAt(x, y);
      screen_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] =
          top ? top->pixels[std::size_t(y - top->area.y) * std::size_t(top->area.width) + std::size_t(x - top->area.x)]
              : kRootColor;
    }
}

// The windows below show what they hold again; each is told, unless the
// one that went saved what it covered.
void MemoryDisplay::uncover(const MemoryWindow& gone) {
  // The window must already be hidden or out of the list, or its own pixels would be composed
  // again.
  compose(gone.area);
  if (gone.savesUnder) return;
  for (auto& w : windows_) {
    if (!w.visible || w.id == gone.id) continue;
    const Rect lost = intersect(w.area, gone.area);
    // intersect returns an empty rectangle when nothing overlaps, so the width alone tells.
    if (lost.width == 0) continue;
    Event e;
    e.kind = EventKind::Expose;
    e.window = w.id;
    // The overlap in the window's own coordinates: for a window at (100, 100) and a gone one at
    // (150, 120) of 40 by 30, this is (50, 20, 40, 30). It is told whole, even where another
    // window still covers part of it.
    e.rect = {lost.x - w.area.x, lost.y - w.area.y, lost.width, lost.height};
    pending_.push_back(e);
  }
}

void MemoryDisplay::destroyWindow(NativeWindow window) {
  MemoryWindow* w = find(window);
  if (!w) return;
  // A copy, because erasing makes w invalid while uncover still needs the area.
  const MemoryWindow gone = *w;
  windows_.erase(windows_.begin() + (w - windows_.data()));
  // A grab left on a destroyed window would find no target, and pointer input would be lost.
  if (grab_ == window) grab_ = 0;
  if (gone.visible) uncover(gone);
}

void MemoryDisplay::showWindow(NativeWindow window) {
  MemoryWindow* w = find(window);
  if (!w || w->visible) return;
  w->visible = true;
  // The window shows the pixels it holds, root colour where nothing was drawn yet; it gets no
  // Expose event.
  compose(w->area);
}

void MemoryDisplay::hideWindow(NativeWindow window) {
  MemoryWindow* w = find(window);
  if (!w || !w->visible) return;
  // Hidden before uncover, so that compose finds the windows below.
  w->visible = false;
  MemoryWindow gone = *w;
  gone.id = 0;
  uncover(gone);
}

void MemoryDisplay::setTitle(NativeWindow window, std::string_view utf8) {
  if (MemoryWindow* w = find(window)) w->title = std::string(utf8);
}

void MemoryDisplay::setIcon(NativeWindow window, int, int, const Pixel*) {
  // The picture itself is not kept, just the fact that one was set.
  if (MemoryWindow* w = find(window)) w->hasIcon = true;
}

void MemoryDisplay::setPointerShape(NativeWindow window, PointerShape shape) {
  if (MemoryWindow* w = find(window)) w->pointer = shape;
}

std::vector<Rect> MemoryDisplay::monitors() { return monitors_; }

Rect MemoryDisplay::windowArea(NativeWindow window) {
  const MemoryWindow* w = find(window);
  return w ? w->area : Rect{};
}

FrameExtents MemoryDisplay::frameExtents(NativeWindow window) {
  const MemoryWindow* w = find(window);
  return w && w->kind == WindowKind::TopLevel ? kFrame : FrameExtents{};
}

// Drawing -------------------------------------------------------------------

bool MemoryDisplay::visibleAt(const MemoryWindow& window, int x, int y) const {
  if (!window.visible || !contains(window.area, x, y)) return false;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // The windows after this one in the list lie above it. The window is recognised by its address,
  // so the caller must pass the element of windows_ and not a copy.
  bool above = false;
  for (const auto& w : windows_) {
    if (&w == &window) {
      above = true;
      continue;
    }
    if (above && w.visible && contains(w.area, x, y)) return false;
  }
  return true;
}

void MemoryDisplay::setPixel(MemoryWindow& window, int x, int y, Pixel value, const Rect& clip) {
  if (!contains(clip, x, y) || !contains({0, 0, window.area.width, window.area.height}, x, y)) return;
  // Stored even when the window is hidden or covered here, so that compose can bring it back
  // later; the screen is written just where this window is on top.
  window.pixels[std::size_t(y) * std::size_t(window.area.width) + std::size_t(x)] = value;
  const int sx = window.area.x + x;
  const int sy = window.area.y + y;
  if (visibleAt(window, sx, sy)) screen_[std::size_t(sy) * std::size_t(width_) + std::size_t(sx)] = value;
}

void MemoryDisplay::fillRect(NativeWindow window, Rect rect, Color color) {
  MemoryWindow* w = find(window);
  if (!w) return;
  const Pixel p = toPixel(color);
  const Rect clip{0, 0, w->area.width, w->area.height};
  for (int y = rect.y; y < rect.y + rect.height; ++y)
    for (int x = rect.x; x < rect.x + rect.width; ++x) setPixel(*w, x, y, p, clip);
}

// Each glyph is a pattern made from its code, so that different characters
// leave different ink; a space leaves none, a control code a box.
void MemoryDisplay::drawGlyph(MemoryWindow& window, int x, int y, unsigned char code, Pixel ink,
                              const Rect& clip) {
  if (code == ' ' || code == 0xA0) return;
  if (code < 32 || code == 127) {
    for (int i = 1; i < kGlyphWidth - 1; ++i) {
      setPixel(window, x + i, y + 3, ink, clip);
      setPixel(window, x + i, y + 12, ink, clip);
    }
    for (int j = 3; j <= 12; ++j) {
      setPixel(window, x + 1, y + j, ink, clip);
      setPixel(window, x + kGlyphWidth - 2, y + j, ink, clip);
    }
    return;
  }
  for (int row = 3; row <= 12; ++row)
    for (int col = 1; col <= 6; ++col)
      if (((code * 7u + unsigned(row) * 3u + unsigned(col) * 5u) % 4u) != 0u)
        setPixel(window, x + col, y + row, ink, clip);
}

void MemoryDisplay::drawText(NativeWindow window, int x, int y, std::string_view text, Color color,
                             bool opaque, Color background, bool underline, Rect clip) {
  MemoryWindow* w = find(window);
  if (!w) return;
  clip = intersect(clip, {0, 0, w->area.width, w->area.height});
  const int width = textWidth(text);
  // The background fills the text's whole box before the ink, which it would otherwise wipe out.
  if (opaque) {
    const Pixel bg = toPixel(background);
    for (int j = 0; j < kGlyphHeight; ++j)
      for (int i = 0; i < width; ++i) setPixel(*w, x + i, y + j, bg, clip);
  }
  const Pixel ink = toPixel(color);
  int pen = x;
  for (unsigned char c : text) {
    drawGlyph(*w, pen, y, c, ink, clip);
    pen += kGlyphWidth;
  }
  // The line runs under the full width, spaces included, one row below the ascent.
  if (underline)
    for (int i = 0; i < width; ++i) setPixel(*w, x + i, y + kAscent + 1, ink, clip);
}

void MemoryDisplay::putPixels(NativeWindow window, int x, int y, int width, int height,
                              const Pixel* pixels) {
  MemoryWindow* w = find(window);
  if (!w) return;
  const Rect clip{0, 0, w->area.width, w->area.height};
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      const Pixel p = pixels[std::size_t(j) * std::size_t(width) + std::size_t(i)];
      // Any alpha but 0 draws fully opaque, without blending: 0x80112233 is stored as 0xFF112233.
      if (p >> 24) setPixel(*w, x + i, y + j, p | 0xFF000000u, clip);
    }
}

void MemoryDisplay::copyArea(NativeWindow window, Rect source, int dx, int dy) {
  MemoryWindow* w = find(window);
  if (!w) return;
  const Rect clip{0, 0, w->area.width, w->area.height};
  const Rect from = intersect(source, clip);
  // The whole source is read before anything is written. Moving columns 2 to 5 right by one in
  // place would otherwise copy column 2 into all that follow.
  std::vector<Pixel> block;
  for (int j = 0; j < from.height; ++j)
    for (int i = 0; i < from.width; ++i)
      block.push_back(w->pixels[std::size_t(from.y + j) * std::size_t(w->area.width) + std::size_t(from.x + i)]);
  // What lies outside the window copies as nothing at all.
  for (int j = 0; j < from.height; ++j)
    for (int i = 0; i < from.width; ++i)
      setPixel(*w, from.x + i + dx, from.y + j + dy, block[std::size_t(j) * std::size_t(from.width) + std::size_t(i)],
               clip);
}

FontMetrics MemoryDisplay::fontMetrics() {
  return {kGlyphHeight, kAscent, 0, kGlyphWidth};
}

// All characters have the same width, the one by which drawText moves its pen, so measured and
// drawn text agree.
int MemoryDisplay::textWidth(std::string_view text) { return int(text.size()) * kGlyphWidth; }

}  // namespace display
