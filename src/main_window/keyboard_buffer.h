#pragma once
// The keys typed for the program, oldest first; at most 48, the oldest
// dropped when a 49th comes.

#include <optional>

#include "main_window/main_window.h"

namespace KeyboardBuffer {

inline constexpr int kCapacity = 48;

void clear();
void add(KeyEntry entry);
std::optional<KeyEntry> take();
int size();

}  // namespace KeyboardBuffer
