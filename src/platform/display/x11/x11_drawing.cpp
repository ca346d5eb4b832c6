#include "platform/display/x11/x11_display_impl.h"

#include <algorithm>
#include <cstdlib>

namespace display {
namespace {

bool empty(const Rect& rect) { return rect.width <= 0 || rect.height <= 0; }

bool same(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

XftColor X11Display::xftColor(Color color) const {
  XftColor out;
  out.pixel = format_.fromRgb(color.red, color.green, color.blue);
  out.color = {static_cast<unsigned short>(color.red * 257), static_cast<unsigned short>(color.green * 257),
               static_cast<unsigned short>(color.blue * 257), 0xFFFF};
  return out;
}

void X11Display::setForeground(Color color) {
  const unsigned long pixel = format_.fromRgb(color.red, color.green, color.blue);
  if (pixel == foreground_) return;
  foreground_ = pixel;
  XSetForeground(x_, gc_, pixel);
}

void X11Display::fillRect(NativeWindow window, Rect rect, Color color) {
  if (lost_ || !find(window) || empty(rect)) return;
  setForeground(color);
  XFillRectangle(x_, ::Window(window), gc_, rect.x, rect.y, unsigned(rect.width), unsigned(rect.height));
}

void X11Display::drawText(NativeWindow window, int x, int y, std::string_view text, Color color, bool opaque,
                          Color background, bool underline, Rect clip) {
  WindowState* state = find(window);
  if (lost_ || !state || text.empty() || empty(clip)) return;
  const Rect box{x, y, font_.width(text), font_.metrics().height};
  if (opaque) {
    const Rect fill = intersect(box, clip);
    if (!empty(fill)) fillRect(window, fill, background);
  }
  if (!same(clip, state->drawClip)) {
    XRectangle rectangle = {short(clip.x), short(clip.y), static_cast<unsigned short>(clip.width),
                            static_cast<unsigned short>(clip.height)};
    XftDrawSetClipRectangles(state->draw, 0, 0, &rectangle, 1);
    state->drawClip = clip;
  }
  font_.draw(state->draw, xftColor(color), x, y, text);
  if (underline) {
    const Rect line = intersect({x, y + font_.metrics().ascent + 1, box.width, 1}, clip);
    if (!empty(line)) fillRect(window, line, color);
  }
}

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
  if (lost_ || !find(window) || width <= 0 || height <= 0 || !pixels) return;
  XImage* image = makeImage(width, height, pixels);
  if (!image) return;
  // Transparent pixels are left as they are: each row goes in runs of the others.
  for (int j = 0; j < height; ++j) {
    const Pixel* row = pixels + std::size_t(j) * std::size_t(width);
    for (int i = 0; i < width;) {
      if ((row[i] >> 24) == 0) {
        ++i;
        continue;
      }
      int end = i;
      while (end < width && (row[end] >> 24) != 0) ++end;
      XPutImage(x_, ::Window(window), gc_, image, i, j, x + i, y + j, unsigned(end - i), 1);
      i = end;
    }
  }
  XDestroyImage(image);
}

void X11Display::writePixels(NativeWindow window, Rect rect, const std::vector<Pixel>& pixels) {
  if (lost_ || !find(window) || empty(rect) ||
      pixels.size() < std::size_t(rect.width) * std::size_t(rect.height))
    return;
  XImage* image = makeImage(rect.width, rect.height, pixels.data());
  if (!image) return;
  XPutImage(x_, ::Window(window), gc_, image, 0, 0, rect.x, rect.y, unsigned(rect.width), unsigned(rect.height));
  XDestroyImage(image);
}

std::vector<Pixel> X11Display::readPixels(NativeWindow window, Rect rect) {
  std::vector<Pixel> out(std::size_t(std::max(0, rect.width)) * std::size_t(std::max(0, rect.height)),
                         0xFF000000u);
  const WindowState* state = find(window);
  if (lost_ || !state || out.empty()) return out;
  // The server reads only what lies inside the window and on the screen.
  const Rect inside = intersect(rect, {0, 0, state->area.width, state->area.height});
  const Rect readable = intersect(inside, {-state->area.x, -state->area.y, screenWidth_, screenHeight_});
  if (empty(readable)) return out;
  XImage* image = XGetImage(x_, ::Window(window), readable.x, readable.y, unsigned(readable.width),
                            unsigned(readable.height), AllPlanes, ZPixmap);
  if (!image) return out;
  for (int j = 0; j < readable.height; ++j)
    for (int i = 0; i < readable.width; ++i) {
      const std::size_t at = std::size_t(readable.y - rect.y + j) * std::size_t(rect.width) +
                             std::size_t(readable.x - rect.x + i);
      out[at] = format_.toArgb(XGetPixel(image, i, j));
    }
  XDestroyImage(image);
  return out;
}

void X11Display::copyArea(NativeWindow window, Rect source, int dx, int dy) {
  if (lost_ || !find(window) || empty(source)) return;
  XCopyArea(x_, ::Window(window), ::Window(window), gc_, source.x, source.y, unsigned(source.width),
            unsigned(source.height), source.x + dx, source.y + dy);
}

void X11Display::flush() {
  if (!lost_) XFlush(x_);
}

}  // namespace display
