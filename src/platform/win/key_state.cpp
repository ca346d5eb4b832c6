#include "platform/win/key_state.h"

#include "platform/display/virtual_keys.h"
#include "platform/win/wait.h"

namespace win {

DWORD kindOfKey(int virtualKey) {
  return virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON ? QS_MOUSEBUTTON
                                                                                         : QS_KEY;
}

namespace {

std::size_t slot(int virtualKey) { return std::size_t(virtualKey & 0xFF); }

// The keys of each kind as a mask, worked out once: a wait starts every
// note, and a pass over the 256 keys cost more than the rest of its work.
std::bitset<256> keysOfKinds(DWORD kinds) {
  std::bitset<256> keys;
  for (std::size_t key = 0; key < keys.size(); ++key)
    if (kinds & kindOfKey(int(key))) keys[key] = true;
  return keys;
}

bool take(std::bitset<256>& bits, std::size_t key) {
  const bool set = bits[key];
  bits[key] = false;
  return set;
}

}  // namespace

void KeyState::press(int virtualKey) {
  held_[slot(virtualKey)] = true;
  pressedSinceQuery_[slot(virtualKey)] = true;
  if (catching_ & kindOfKey(virtualKey)) caught_[slot(virtualKey)] = true;
}

void KeyState::release(int virtualKey) { held_[slot(virtualKey)] = false; }

bool KeyState::held(int virtualKey) const { return held_[slot(virtualKey)]; }

void KeyState::startWait(DWORD kinds) {
  static const std::bitset<256> keyMask = keysOfKinds(QS_KEY);
  static const std::bitset<256> buttonMask = keysOfKinds(QS_MOUSEBUTTON);
  std::bitset<256> kept;
  if (kinds & QS_KEY) kept |= keyMask;
  if (kinds & QS_MOUSEBUTTON) kept |= buttonMask;
  caught_ &= kept;
  catching_ = kinds;
}

KeyState::Reading KeyState::query(int virtualKey, bool heldNow) {
  const bool caught = take(caught_, slot(virtualKey));
  return {caught || heldNow, take(pressedSinceQuery_, slot(virtualKey))};
}

}  // namespace win
