#pragma once
// The presses slept through: the marks a wait for keys or buttons sets, so
// that a press it slept through reads as down once (see sleepUntil).

#include <bitset>

#include "platform/win/types.h"

namespace win {

class PressMarks {
 public:
  PressMarks() = default;  // marks nothing
  // The marks of a new wait for presses of kinds (QS_KEY, QS_MOUSEBUTTON):
  // what the latest wait marked of those kinds stays marked, the rest goes.
  PressMarks(DWORD kinds, const PressMarks& latest);

  DWORD kinds() const { return kinds_; }
  // A key or button went down; marked if its kind is.
  void notePress(int virtualKey);
  // Whether the key was pressed while marked; the mark is used up.
  bool take(int virtualKey);

 private:
  DWORD kinds_ = 0;
  std::bitset<256> pressed_;
};

// QS_MOUSEBUTTON for the pointer buttons, QS_KEY for every other key.
DWORD kindOfKey(int virtualKey);

}  // namespace win
