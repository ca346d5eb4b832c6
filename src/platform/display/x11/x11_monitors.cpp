// The monitors, as XRandR tells them (1.5 and later); a server without
// that, or with none listed, is one monitor as large as the screen.

#include "platform/display/x11/x11_display_impl.h"

#include <X11/extensions/Xrandr.h>

namespace display {

std::vector<Rect> X11Display::monitors() {
  std::vector<Rect> out;
  int events = 0;
  int errors = 0;
  int major = 0;
  int minor = 0;
  if (!lost_ && XRRQueryExtension(x_, &events, &errors) && XRRQueryVersion(x_, &major, &minor) &&
      (major > 1 || (major == 1 && minor >= 5))) {
    int count = 0;
    if (XRRMonitorInfo* info = XRRGetMonitors(x_, root_, True, &count)) {
      for (int i = 0; i < count; ++i) {
        const Rect monitor = scale_.down(Rect{info[i].x, info[i].y, info[i].width, info[i].height});
        if (info[i].primary)
          out.insert(out.begin(), monitor);
        else
          out.push_back(monitor);
      }
      XRRFreeMonitors(info);
    }
  }
  if (out.empty()) out.push_back({0, 0, screenWidth(), screenHeight()});
  return out;
}

}  // namespace display
