#pragma once
// The keys the program polls with GetAsyncKeyState: the pointer buttons and
// the break key. For each, three things are kept:
// - held: down from its press to its release, as the screen's events tell;
// - pressed since the last query of it, for the query's low bit;
// - caught: pressed during a wait that catches presses of its kind, so that
//   a press the program slept through reads as down once (see sleepUntil).

#include <bitset>

#include "platform/win/types.h"

namespace win {

class KeyState {
 public:
  struct Reading {
    bool down = false;
    bool pressedSinceQuery = false;
  };

  void press(int virtualKey);
  void release(int virtualKey);
  bool held(int virtualKey) const;
  // A new wait catches presses of kinds (QS_KEY, QS_MOUSEBUTTON): what was
  // caught of those kinds stays caught, the rest is dropped.
  void startWait(DWORD kinds);
  // The one query of a key. It reads down while heldNow (the caller's best
  // word on the key now) or once after a caught press; the query uses up
  // the caught press and the pressed-since bit.
  Reading query(int virtualKey, bool heldNow);

 private:
  std::bitset<256> held_;
  std::bitset<256> pressedSinceQuery_;
  std::bitset<256> caught_;
  DWORD catching_ = 0;  // the kinds the latest wait catches
};

// QS_MOUSEBUTTON for the pointer buttons, QS_KEY for every other key.
DWORD kindOfKey(int virtualKey);

}  // namespace win
