/*
 * Each drawing call changes the window's store first and then copies the touched rectangle onto
 * the window with showStored, so the store holds the picture from which lost parts can be given
 * back. Positions and sizes arrive in the interface's units and are multiplied by scale_ before
 * they reach an X request. Fills, image puts and copies share gc_, while text goes through the
 * window's own XftDraw. The requests may sit in Xlib's buffer until flush sends them.
 */
#include "platform/display/x11/x11_display_impl.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace display {
namespace {

// Negative sizes count as empty too, which keeps them from the casts to unsigned, where -1 would
// become a huge width.
bool empty(const Rect& rect) { return rect.width <= 0 || rect.height <= 0; }

bool same(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

XftColor X11Display::xftColor(Color color) const {
  XftColor out;
  out.pixel = format_.fromRgb(color.red, color.green, color.blue);
  // Multiplying by 257 spreads 8 bits over 16 exactly: 255 gives 65535 and 128 gives 32896.
  out.color = {static_cast<unsigned short>(color.red * 257), static_cast<unsigned short>(color.green * 257),
               static_cast<unsigned short>(color.blue * 257), 0xFFFF};
  return out;
}

void X11Display::setForeground(Color color) {
  const unsigned long pixel = format_.fromRgb(color.red, color.green, color.blue);
  // This holds only while every foreground change of gc_ goes through here. The initial 0 matches
  // the foreground of a new GC.
  if (pixel == foreground_) return;
  foreground_ = pixel;
  XSetForeground(x_, gc_, pixel);
}

void X11Display::fillRect(NativeWindow window, Rect rect, Color color) {
  const WindowState* state = find(window);
  if (lost_ || !state || empty(rect)) return;
  const Rect physical = scale_.up(rect);
  setForeground(color);
  XFillRectangle(x_, state->store, gc_, physical.x, physical.y, unsigned(physical.width), unsigned(physical.height));
  showStored(window, *state, physical);
}

void X11Display::drawText(NativeWindow window, int x, int y, std::string_view text, Color color, bool opaque,
                          Color background, bool underline, Rect clip) {
  WindowState* state = find(window);
  if (lost_ || !state || text.empty() || empty(clip)) return;
  const FontMetrics& metrics = font_.metrics();
  const Rect box{x, y, font_.width(text), metrics.height};
  const Rect physicalClip = scale_.up(clip);
  if (opaque) {
    // The clip set on state->draw does not bind gc_, so fills made through gc_ are cut to the clip
    // by hand.
    const Rect fill = scale_.up(intersect(box, clip));
    setForeground(background);
    if (!empty(fill)) XFillRectangle(x_, state->store, gc_, fill.x, fill.y, unsigned(fill.width), unsigned(fill.height));
  }
  // drawClip starts with a width of -1, which no clip past the check above has, so a window's
  // first text sets it.
  if (!same(physicalClip, state->drawClip)) {
    XRectangle rectangle = {short(physicalClip.x), short(physicalClip.y),
                            static_cast<unsigned short>(physicalClip.width),
                            static_cast<unsigned short>(physicalClip.height)};
    XftDrawSetClipRectangles(state->draw, 0, 0, &rectangle, 1);
    state->drawClip = physicalClip;
  }
  font_.draw(state->draw, xftColor(color), scale_.up(x), scale_.up(y), text);
  if (underline) {
    const Rect line = scale_.up(intersect({x, y + metrics.ascent + 1, box.width, 1}, clip));
    setForeground(color);
    if (!empty(line)) XFillRectangle(x_, state->store, gc_, line.x, line.y, unsigned(line.width), unsigned(line.height));
  }
  // A glyph may overhang its advance a little at either end.
  const Rect inked{x - metrics.averageWidth, y, box.width + 2 * metrics.averageWidth, box.height};
  showStored(window, *state, scale_.up(intersect(inked, clip)));
}

// The caller owns the image and releases it with XDestroyImage. Alpha is dropped here; pixels
// holds rows of width entries without gaps.
XImage* X11Display::makeImage(int width, int height, const Pixel* pixels) {
  XImage* image = XCreateImage(x_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(width),
                               unsigned(height), 32, 0);
  if (!image) return nullptr;
  // XDestroyImage frees the data with free().
  image->data = static_cast<char*>(std::malloc(std::size_t(image->bytes_per_line) * std::size_t(height)));
  if (!image->data) {
    XDestroyImage(image);
    return nullptr;
  }
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      const Pixel p = pixels[std::size_t(j) * std::size_t(width) + std::size_t(i)];
      XPutPixel(image, i, j, format_.fromRgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
  return image;
}

void X11Display::putPixels(NativeWindow window, int x, int y, int width, int height, const Pixel* pixels) {
  const WindowState* state = find(window);
  if (lost_ || !state || width <= 0 || height <= 0 || !pixels) return;
  // Each pixel becomes a square of the scale's side.
  const int s = scale_.factor;
  // At a factor of 2, a 3 by 1 picture becomes 6 by 2, and scaled column 5 reads source column 2.
  std::vector<Pixel> scaled(std::size_t(width * s) * std::size_t(height * s));
  for (int j = 0; j < height * s; ++j)
    for (int i = 0; i < width * s; ++i)
      scaled[std::size_t(j) * std::size_t(width * s) + std::size_t(i)] =
          pixels[std::size_t(j / s) * std::size_t(width) + std::size_t(i / s)];
  XImage* image = makeImage(width * s, height * s, scaled.data());
  if (!image) return;
  // Transparent pixels are left as they are: each row goes in runs of the others.
  for (int j = 0; j < height; ++j) {
    const Pixel* row = pixels + std::size_t(j) * std::size_t(width);
    for (int i = 0; i < width;) {
      // Alpha only decides whether a pixel is drawn: any value but 0 puts the full colour, without
      // blending.
      if ((row[i] >> 24) == 0) {
        ++i;
        continue;
      }
      // Alphas 0, 255, 255, 0, 255 give two puts, columns 1 to 2 and column 4.
      int end = i;
      while (end < width && (row[end] >> 24) != 0) ++end;
      XPutImage(x_, state->store, gc_, image, i * s, j * s, (x + i) * s, (y + j) * s, unsigned((end - i) * s),
                unsigned(s));
      i = end;
    }
  }
  XDestroyImage(image);
  showStored(window, *state, scale_.up(Rect{x, y, width, height}));
}

void X11Display::copyArea(NativeWindow window, Rect source, int dx, int dy) {
  const WindowState* state = find(window);
  if (lost_ || !state || empty(source)) return;
  const Rect from = scale_.up(source);
  // Copying inside the store works even where the window itself is covered. With a factor of 2, x
  // 10 and dx -4 copy from 20 to 12.
  XCopyArea(x_, state->store, state->store, gc_, from.x, from.y, unsigned(from.width), unsigned(from.height),
            from.x + scale_.up(dx), from.y + scale_.up(dy));
  showStored(window, *state, {from.x + scale_.up(dx), from.y + scale_.up(dy), from.width, from.height});
}

// Xlib reads the socket on every flush, even with nothing to send: a
// flush with no request queued since the last is left out.
void X11Display::flush() {
  if (lost_) return;
  const unsigned long next = XNextRequest(x_);
  // XFlush adds no request of its own, so an unchanged serial number means nothing was queued
  // since.
  if (next == flushedBefore_) return;
  XFlush(x_);
  flushedBefore_ = next;
}

}  // namespace display
