#pragma once
// A fixed ring of events from one producer thread to one consumer thread,
// neither of which ever waits: the hand-over between the program's thread
// and a server's real-time thread. The release of an index publishes the
// slots it covers; the acquire of the other side's index sees them whole.

#include <array>
#include <atomic>
#include <cstddef>
#include <span>

namespace platform {

template <typename Event, std::size_t Capacity>
class EventRing {
  static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "a power of two, so the indices may wrap");

 public:
  // Producer: false, and nothing written, when the ring is full.
  bool push(const Event& event) {
    // Relaxed: only this thread writes tail_.
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    // Acquire: the consumer's reads of the slot we reuse are over.
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    slots_[tail % Capacity] = event;
    // Release: the slot's bytes are written before the consumer sees it.
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer: copies the oldest events into out, at most its size, and
  // keeps them queued; their number.
  std::size_t peek(std::span<Event> out) const {
    // Relaxed: only this thread writes head_.
    const std::size_t head = head_.load(std::memory_order_relaxed);
    // Acquire: pairs with push's release, so the slots are whole.
    const std::size_t ready = tail_.load(std::memory_order_acquire) - head;
    const std::size_t count = ready < out.size() ? ready : out.size();
    for (std::size_t i = 0; i < count; ++i) out[i] = slots_[(head + i) % Capacity];
    return count;
  }

  // Consumer: the oldest count events, peeked before, are done with.
  void pop(std::size_t count) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    // Release: our reads of those slots are over before the producer reuses them.
    head_.store(head + count, std::memory_order_release);
  }

  // Consumer: everything queued so far is forgotten.
  void clear() { head_.store(tail_.load(std::memory_order_acquire), std::memory_order_release); }

  // Either side: whether the consumer has taken everything pushed. Acquire
  // on both, so a producer that sees it empty sees the consumer done.
  bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

 private:
  std::array<Event, Capacity> slots_{};
  // Counts of events pushed and taken, never reduced; each written by one
  // side only. On cache lines of their own, so the sides do not contend.
  alignas(64) std::atomic<std::size_t> tail_{0};
  alignas(64) std::atomic<std::size_t> head_{0};
};

}  // namespace platform
