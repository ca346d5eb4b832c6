#include "platform/win/press_marks.h"

#include "platform/display/virtual_keys.h"
#include "platform/win/wait.h"

namespace win {

DWORD kindOfKey(int virtualKey) {
  return virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON ? QS_MOUSEBUTTON
                                                                                         : QS_KEY;
}

namespace {

// The keys of each kind as a mask, worked out once: a wait starts every
// note, and a pass over the 256 keys cost more than the rest of its work.
std::bitset<256> keysOfKinds(DWORD kinds) {
  std::bitset<256> keys;
  for (std::size_t key = 0; key < keys.size(); ++key)
    if (kinds & kindOfKey(int(key))) keys[key] = true;
  return keys;
}

}  // namespace

PressMarks::PressMarks(DWORD kinds, const PressMarks& latest) : kinds_(kinds) {
  static const std::bitset<256> keyMask = keysOfKinds(QS_KEY);
  static const std::bitset<256> buttonMask = keysOfKinds(QS_MOUSEBUTTON);
  if (kinds & QS_KEY) pressed_ |= latest.pressed_ & keyMask;
  if (kinds & QS_MOUSEBUTTON) pressed_ |= latest.pressed_ & buttonMask;
}

void PressMarks::notePress(int virtualKey) {
  if (kinds_ & kindOfKey(virtualKey)) pressed_[std::size_t(virtualKey & 0xFF)] = true;
}

bool PressMarks::take(int virtualKey) {
  const std::size_t key = std::size_t(virtualKey & 0xFF);
  const bool pressed = pressed_[key];
  pressed_[key] = false;
  return pressed;
}

}  // namespace win
