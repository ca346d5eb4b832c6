#include "platform/win/press_marks.h"

#include "platform/display/virtual_keys.h"
#include "platform/win/wait.h"

namespace win {

DWORD kindOfKey(int virtualKey) {
  return virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON ? QS_MOUSEBUTTON
                                                                                         : QS_KEY;
}

PressMarks::PressMarks(DWORD kinds, const PressMarks& latest) : kinds_(kinds) {
  for (std::size_t key = 0; key < pressed_.size(); ++key)
    if (kinds & kindOfKey(int(key))) pressed_[key] = latest.pressed_[key];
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
