/*
 * A ring over a fixed array: first is the index of the oldest entry and count the number held, so
 * nothing is moved when an entry comes or goes.
 */
#include "main_window/keyboard_buffer.h"

#include <array>

namespace KeyboardBuffer {
namespace {
struct State {
  std::array<KeyEntry, kCapacity> entries;
  int first = 0;
  int count = 0;
};

State state;
}  // namespace

void clear() {
  state.first = 0;
  state.count = 0;
}

void add(KeyEntry entry) {
  if (state.count == kCapacity) {
    state.first = (state.first + 1) % kCapacity;
    --state.count;
  }
  // With first at 47 and count 2, the new entry goes to index 1.
  state.entries[std::size_t((state.first + state.count) % kCapacity)] = entry;
  ++state.count;
}

std::optional<KeyEntry> take() {
  if (state.count == 0) return std::nullopt;
  const KeyEntry entry = state.entries[std::size_t(state.first)];
  state.first = (state.first + 1) % kCapacity;
  --state.count;
  return entry;
}

int size() { return state.count; }

}  // namespace KeyboardBuffer
