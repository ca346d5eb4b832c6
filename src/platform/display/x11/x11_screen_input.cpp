// Input anywhere on the screen, for the present state of the pointer
// buttons and the break key: XInput 2.2 raw events selected on the root
// window come for every press and release, whichever client has the focus
// or a grab, so the state is kept from events and never asked for.

#include "platform/display/x11/x11_display_impl.h"

#include <X11/extensions/XInput2.h>

namespace display {

void X11Display::selectScreenInput() {
  int event = 0;
  int error = 0;
  int opcode = 0;
  if (!XQueryExtension(x_, "XInputExtension", &opcode, &event, &error)) return;
  int major = 2;
  int minor = 2;
  if (XIQueryVersion(x_, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) return;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XIEventMask mask;
  mask.deviceid = XIAllMasterDevices;
  mask.mask_len = int(sizeof bits);
  mask.mask = bits;
  if (XISelectEvents(x_, root_, &mask, 1) != Success) return;
  xiOpcode_ = opcode;
  noteButtonMapping();

  // What is held already when we start.
  const PointerState pointer = queryPointer();
  if (pointer.left) noteScreenButton(1, true);
  if (pointer.middle) noteScreenButton(2, true);
  if (pointer.right) noteScreenButton(3, true);
  char keys[32] = {};
  XQueryKeymap(x_, keys);
  for (int code = 0; code < 256; ++code)
    if ((keys[code / 8] >> (code % 8)) & 1) noteScreenKey(KeyCode(code), true);
}

void X11Display::noteButtonMapping() {
  unsigned char map[256];
  const int count = XGetPointerMapping(x_, map, int(sizeof map));
  buttonMap_.assign(map, map + std::max(count, 0));
}

void X11Display::translateScreenInput(XGenericEventCookie& cookie) {
  if (cookie.extension != xiOpcode_ || !XGetEventData(x_, &cookie)) return;
  const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
  switch (cookie.evtype) {
    case XI_RawButtonPress:
    case XI_RawButtonRelease: {
      // Raw events tell the device's button; the pointer mapping says which it is.
      const std::size_t physical = std::size_t(raw->detail);
      const int logical = physical >= 1 && physical <= buttonMap_.size() ? buttonMap_[physical - 1] : int(physical);
      noteScreenButton(logical, cookie.evtype == XI_RawButtonPress);
      break;
    }
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
      if (raw->detail >= 0 && raw->detail < 256) noteScreenKey(KeyCode(raw->detail), cookie.evtype == XI_RawKeyPress);
      break;
    default:
      break;
  }
  XFreeEventData(x_, &cookie);
}

// Several devices may hold the same button: it is up when the last lets go.
void X11Display::noteScreenButton(int button, bool down) {
  if (button < 1 || button > 3) return;  // wheels and extra buttons
  int& held = buttonsHeld_[std::size_t(button)];
  const bool was = held > 0;
  held = down ? held + 1 : std::max(held - 1, 0);
  if ((held > 0) == was) return;
  Event event;
  event.kind = down ? EventKind::ScreenButtonDown : EventKind::ScreenButtonUp;
  event.button = Button(button);
  queue_.push_back(event);
}

// Only the keys of the break key are kept: Pause (Break) and Control.
void X11Display::noteScreenKey(KeyCode code, bool down) {
  const auto tracked = [code](const std::vector<KeyCode>& keys) {
    return std::find(keys.begin(), keys.end(), code) != keys.end();
  };
  if (!tracked(pauseKeys_) && !tracked(controlKeys_)) return;
  keysDown_[code] = down;
  const auto anyDown = [this](const std::vector<KeyCode>& keys) {
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return keysDown_[k]; });
  };
  const bool breakDown = anyDown(pauseKeys_) && anyDown(controlKeys_);
  if (breakDown == screenBreak_) return;
  screenBreak_ = breakDown;
  Event event;
  event.kind = breakDown ? EventKind::BreakKeyDown : EventKind::BreakKeyUp;
  queue_.push_back(event);
}

}  // namespace display
