// The hand-over from the sending thread to the process thread: in order,
// whole, bounded, and the same across threads.
#include "platform/midi/mapper/event_ring.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>

namespace platform {
namespace {

// Both tests push check as ~sequence, so a copy mixing halves of two events no longer matches; the
// threaded test compares them.
struct Event {
  std::uint64_t sequence;
  std::uint64_t check;  // written apart from sequence: a torn read shows
};

TEST(EventRing, KeepsOrderAndRefusesWhenFull) {
  EventRing<Event, 4> ring;
  EXPECT_TRUE(ring.empty());
  for (std::uint64_t i = 0; i < 4; ++i) EXPECT_TRUE(ring.push({i, ~i}));
  EXPECT_FALSE(ring.push({4, ~4ull})) << "a fifth event in a ring of four";

  std::array<Event, 8> out{};
  ASSERT_EQ(ring.peek(out), 4u);
  EXPECT_EQ(ring.peek(out), 4u) << "peek keeps them";
  for (std::uint64_t i = 0; i < 4; ++i) EXPECT_EQ(out[i].sequence, i);

  // Drops event 0 and leaves 1 to 3, so exactly one more push fits.
  ring.pop(1);
  EXPECT_TRUE(ring.push({4, ~4ull})) << "a slot taken is free again, across the wrap";
  ASSERT_EQ(ring.peek(std::span(out).first(2)), 2u) << "no more than there is room for";
  EXPECT_EQ(out[0].sequence, 1u);
  EXPECT_EQ(out[1].sequence, 2u);

  ring.clear();
  EXPECT_TRUE(ring.empty());
  EXPECT_EQ(ring.peek(out), 0u);
}

TEST(EventRing, CarriesEveryEventWholeBetweenThreads) {
  constexpr std::uint64_t total = 200'000;
  EventRing<Event, 64> ring;
  std::thread producer([&] {
    // Only a successful push advances i, so an event refused by a full ring is tried again, not
    // skipped.
    for (std::uint64_t i = 0; i < total;) {
      if (ring.push({i, ~i})) ++i;
      else std::this_thread::yield();
    }
  });
  std::uint64_t next = 0;
  std::array<Event, 16> out{};
  bool whole = true;
  while (next < total) {
    const std::size_t count = ring.peek(out);
    for (std::size_t i = 0; i < count; ++i) {
      // Once false, whole stays false: one mismatch anywhere in the run reaches the check after
      // the join.
      whole = whole && out[i].sequence == next && out[i].check == ~next;
      ++next;
    }
    // Pops exactly what was peeked, as the producer may have pushed more since.
    ring.pop(count);
    if (count == 0) std::this_thread::yield();
  }
  // Must come before the thread object is destroyed: a std::thread still joinable then calls
  // std::terminate.
  producer.join();
  EXPECT_TRUE(whole) << "an event out of order or torn";
  EXPECT_TRUE(ring.empty());
}

}  // namespace
}  // namespace platform
