#include "main_window/keyboard_buffer.h"

#include <array>

namespace KeyboardBuffer {
namespace {
std::array<KeyEntry, kCapacity> entries;
int first = 0;
int count = 0;
}  // namespace

void clear() {
  first = 0;
  count = 0;
}

void add(KeyEntry entry) {
  if (count == kCapacity) {
    first = (first + 1) % kCapacity;
    --count;
  }
  entries[std::size_t((first + count) % kCapacity)] = entry;
  ++count;
}

std::optional<KeyEntry> take() {
  if (count == 0) return std::nullopt;
  const KeyEntry entry = entries[std::size_t(first)];
  first = (first + 1) % kCapacity;
  --count;
  return entry;
}

int size() { return count; }

}  // namespace KeyboardBuffer
