// The recorder's rule for a repeated cycle, on the calls as the two servers
// made them (frame time, then the events at their offsets), each marked
// with whether it is recorded.
#include "recorder_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Event {
  std::uint32_t time;
  std::vector<unsigned char> bytes;
};
struct Call {
  std::uint32_t frame;
  std::vector<Event> events;
  bool recorded;
};
struct Sequence {
  std::string name;
  std::vector<Call> calls;
};

Event on(unsigned char note, std::uint32_t time = 5) { return {time, {0x90, note, 0x7f}}; }

const std::vector<Sequence> sequences = {
    // jackd 1.9.21, dummy backend at 1024 frames, stopped for 10 s: it skips
    // a cycle, then runs the next one twice for the late client.
    {"jackd after a stall",
     {{187392, {on(0x70)}, true},
      {188416, {on(0x71)}, true},
      {190464, {on(0x73)}, true},
      {190464, {on(0x73)}, false},
      {191488, {on(0x74)}, true}}},
    // The same cycle repeated with nothing in it.
    {"jackd repeating an empty cycle", {{4096, {}, true}, {4096, {}, false}, {5120, {on(0x41)}, true}}},
    // PipeWire 0.3.65 at the quantum 1024, stopped for 5 s: the catch-up
    // calls jump, and two calls share a frame time, the second with
    // different events.
    {"PipeWire after a stall",
     {{442368, {on(0x74)}, true},
      {450560, {on(0x75)}, true},
      {455680, {on(0x76)}, true},
      {455680, {}, true},
      {456704, {on(0x77)}, true}}},
    {"PipeWire: one frame time, new events each time",
     {{8192, {on(0x41)}, true}, {8192, {on(0x42)}, true}, {8192, {on(0x41), on(0x42, 9)}, true}}},
    {"the same events at another offset are new", {{8192, {on(0x41, 5)}, true}, {8192, {on(0x41, 6)}, true}}},
    {"the same events a cycle later are new", {{8192, {on(0x41)}, true}, {9216, {on(0x41)}, true}}},
    {"a repeat of a repeat", {{64, {on(0x41)}, true}, {64, {on(0x41)}, false}, {64, {on(0x41)}, false}}},
    {"the first call is recorded", {{0, {}, true}}},
};

TEST(RecorderCycle, KeepsEachCycleOnce) {
  for (const Sequence& sequence : sequences) {
    RecorderCycle calls[2];
    int current = 0;
    for (std::size_t i = 0; i < sequence.calls.size(); ++i) {
      const Call& c = sequence.calls[i];
      RecorderCycle& call = calls[current];
      call.start(c.frame);
      for (const Event& e : c.events) call.add(e.time, e.bytes.data(), e.bytes.size());
      const bool recorded = !call.repeats(calls[1 - current]);
      EXPECT_EQ(recorded, c.recorded) << sequence.name << ", call " << i;
      if (recorded) current = 1 - current;
    }
  }
}

// A cycle whose events outgrow the storage is never taken for a repeat.
TEST(RecorderCycle, AnOverfullCycleIsAlwaysNew) {
  static RecorderCycle first, second;
  const std::vector<unsigned char> sysex(4000, 0x7d);
  for (RecorderCycle* call : {&first, &second}) {
    call->start(1024);
    for (int i = 0; i < 20; ++i) call->add(0, sysex.data(), sysex.size());
  }
  EXPECT_FALSE(second.repeats(first));
}

}  // namespace
