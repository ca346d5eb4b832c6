#pragma once
// What a key event means to the program: its virtual-key code and the
// Windows-1252 byte it types. Pure functions of keysyms, so they can be
// checked without a server.

#include <X11/X.h>

#include <string_view>

namespace display {

struct KeyMeaning {
  int virtualKey = 0;  // 0: a key the program has no code for
  int character = -1;  // -1: the key types nothing
};

// typed: the keysym XLookupString chose for the modifiers held; base and
// shifted: the key's first two keysyms; text: what XLookupString wrote.
KeyMeaning translateKey(KeySym typed, KeySym base, KeySym shifted, std::string_view text);

}  // namespace display
