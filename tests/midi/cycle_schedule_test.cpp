// What one JACK cycle makes of the events waiting for it: the same on
// jackd and PipeWire, after a stall, and on a repeated call.
#include "platform/midi/mapper/cycle_schedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// 64 frames at 48 kHz: a cycle of 1333 µs, one frame 20.8 µs.
constexpr std::uint64_t start = 5'000'000;
constexpr std::uint64_t length = 1333;
// The call comes 50 µs after the start. 9600 marks the cycle: a served cycle with the same value
// makes the call a repeat, while 9536, 64 frames less, is the one before.
constexpr CycleTimes cycle{64, 9600, start, start + length, start + 50, 48000};

MidiEvent noteOn(std::uint64_t due) { return {due, 3, {0x90, 0x41, 0x7F}}; }
MidiEvent noteOff(std::uint64_t due) { return {due, 3, {0x80, 0x41, 0x00}}; }
MidiEvent programChange(std::uint64_t due) { return {due, 2, {0xC0, 0x0E, 0}}; }
// Sent while no link was known.
MidiEvent unheard(MidiEvent event) {
  event.unheard = true;
  return event;
}

struct Expected {
  CycleAction action;
  std::uint32_t offset;
  std::uint8_t key = 0;  // for End
};

// A note the cycles before wrote: key 0x41 on channel 1, struck at a
// moment, and maybe ended already by a cycle of its own.
struct Written {
  std::uint64_t at;
  bool ended = false;
};

struct Case {
  std::string name;
  CycleTimes times;
  ServedCycle served;
  std::vector<MidiEvent> events;
  std::vector<Expected> steps;  // the events decided and the notes ended; the rest wait
  bool repeat = false;
  bool doubted = false;  // the server's clock, from the cycles before
  std::vector<Written> written = {};
  std::optional<std::int64_t> lastEnd = {};         // where the cycle before ended: none, a first cycle
  std::optional<std::uint32_t> struckFrame = {};  // the frame of the note-on written last
  std::uint64_t noteMicros = 165'000;              // the notes' length the user chose
  bool allOff = false;  // asked for: a new link
};

constexpr auto W = CycleAction::Write;
constexpr auto D = CycleAction::Drop;
constexpr auto E = CycleAction::End;
constexpr auto A = CycleAction::AllOff;
constexpr std::uint64_t longest = kLongestNoteMicros;

CycleTimes stalled() {
  // jackd after a 30 s stall: its cycle times lag 29.8 s behind the call.
  CycleTimes times = cycle;
  // With the call taken as the start, a note-on at start is 29.8 s old and dropped, while one 29.3
  // s later is half a second late and still goes.
  times.nowMicros = start + 29'800'000;
  return times;
}

// The same cycle with the call, the cycle's length or its start moved.
CycleTimes calledAt(std::int64_t fromStart) {
  CycleTimes times = cycle;
  // Signed arithmetic lets the shift be negative: -2'000'000 gives 3'000'000. One below -5'000'000
  // would wrap round.
  times.nowMicros = std::uint64_t(std::int64_t(start) + fromStart);
  return times;
}
// Moves only the next cycle's start; the call stays 50 µs after this one's. Cases timed by the
// call therefore have events due at start + 50 + 667, which is frame 32.
CycleTimes lasting(std::uint64_t micros) {
  CycleTimes times = cycle;
  times.nextMicros = times.startMicros + micros;
  return times;
}

const std::vector<Case> cases = {
    {"30 ms before the cycle: late, first", cycle, {}, {noteOn(start - 30'000)}, {{W, 0}}},
    // PipeWire maps any moment before the cycle to its start minus 2^31 frames.
    {"1 µs before the cycle (PipeWire's case)", cycle, {}, {noteOn(start - 1)}, {{W, 0}}},
    {"at the cycle's start", cycle, {}, {noteOn(start)}, {{W, 0}}},
    {"one frame before its end", cycle, {}, {noteOn(start + 1313)}, {{W, 63}}},
    {"the middle", cycle, {}, {noteOn(start + 667)}, {{W, 32}}},
    {"at the next cycle's start: waits", cycle, {}, {noteOn(start + length)}, {}},
    {"one period after: waits", cycle, {}, {noteOn(start + 2 * length)}, {}},
    {"a repeated call for a cycle served", cycle, {true, 9600}, {noteOn(start)}, {}, true},
    {"the cycle after the one served", cycle, {true, 9536}, {noteOn(start)}, {{W, 0}}},
    {"a stale note-on is dropped, its note-off goes",
     cycle,
     {},
     {noteOn(start - 1'500'000), noteOff(start - 1'335'000)},
     {{D, 0}, {W, 0}}},
    {"a stale program change still goes", cycle, {}, {programChange(start - 2'000'000)}, {{W, 0}}},
    {"a note-on just within the second goes", cycle, {}, {noteOn(start - 999'000)}, {{W, 0}}},
    {"two events in one frame", cycle, {}, {noteOff(start + 700), noteOn(start + 700)}, {{W, 33}, {W, 33}}},
    {"an earlier stamp behind a later one keeps its place",
     cycle,
     {},
     {noteOn(start + 900), noteOff(start + 100)},
     {{W, 43}, {W, 43}}},
    {"an event due later holds back those behind it",
     cycle,
     {},
     {noteOn(start + 100), noteOff(start + 5000), noteOn(start + 200)},
     {{W, 4}}},
    {"after a stall, the clock doubted: judged against the call, not the lagging cycle",
     stalled(),
     {},
     {noteOn(start), noteOff(start + 1000), noteOn(start + 29'300'000), noteOn(start + 29'800'000 + 700),
      noteOn(start + 29'800'000 + 5000)},
     {{D, 0}, {W, 0}, {W, 0}, {W, 33}},
     false,
     true},
    {"a cycle of no length: timed by the call and the rate", lasting(0), {}, {noteOn(start + 50 + 667)}, {{W, 32}}},
    {"a call 8 ms late (a busy machine): the cycle's start holds", calledAt(8000), {}, {noteOn(start + 667)}, {{W, 32}}},
    {"a start 2 s ahead of the call (jackd swinging back)",
     calledAt(-2'000'000),
     {},
     {noteOn(start - 2'000'000 + 667), noteOn(start - 1'000'000)},
     {{W, 32}}},
    {"a cycle 12 times too long: timed by the call", lasting(16'000), {}, {noteOn(start + 50 + 667)}, {{W, 32}}},
    {"a cycle an eighth longer still holds", lasting(1499), {}, {noteOn(start + 750)}, {{W, 32}}},
    // The program's thread held up (a frozen X server): its note-off does
    // not come, and the note ends 265 ms after it was struck.
    {"a note whose note-off is held up ends at its moment", cycle, {}, {}, {{E, 32, 0x41}}, false, false,
     {{start + 667 - longest}}},
    {"... first in the cycle when it is late", cycle, {}, {}, {{E, 0, 0x41}}, false, false, {{start - longest - 900}}},
    {"... and among the events, at its moment",
     cycle,
     {},
     {programChange(start + 100), programChange(start + 900)},
     {{W, 4}, {E, 32, 0x41}, {W, 43}},
     false,
     false,
     {{start + 667 - longest}}},
    {"a note-off in time goes, and the note is not ended", cycle, {}, {noteOff(start + 100)}, {{W, 4}}, false, false,
     {{start + 667 - longest}}},
    {"a note-off after the note's end: the end goes, the note-off is dropped",
     cycle,
     {},
     {noteOff(start + 900)},
     {{E, 32, 0x41}, {D, 0}},
     false,
     false,
     {{start + 667 - longest}}},
    {"the late note-off of a note ended in a cycle before is dropped",
     cycle,
     {},
     {noteOff(start - 2'000'000), noteOn(start + 100)},
     {{D, 0}, {W, 4}},
     false,
     false,
     {{start - 2'000'000 - longest, true}}},
    {"a note due to end at the next cycle's start: not yet", cycle, {}, {}, {}, false, false,
     {{start + length - longest}}},
    {"a repeated call ends nothing", cycle, {true, 9600}, {}, {}, true, false, {{start + 667 - longest}}},
    // Held back: due before the cycle. 165 ms are 7920 frames, 160 ms 7680.
    {"held back by a late cycle: the latest note-on sounds, the others are dropped, their note-offs kept",
     cycle,
     {},
     {noteOn(start - 400'000), noteOff(start - 235'000), noteOn(start - 235'000), noteOff(start - 70'000),
      noteOn(start - 70'000)},
     {{D, 0}, {W, 0}, {D, 0}, {W, 0}, {W, 0}},
     false,
     false,
     {},
     start - length},
    {"after a stall, the latest too: the note after it would crowd it",
     stalled(),
     {},
     {noteOn(start + 29'800'000 - 235'000), noteOff(start + 29'800'000 - 70'000), noteOn(start + 29'800'000 - 70'000)},
     {{D, 0}, {W, 0}, {D, 0}},
     false,
     true,
     {},
     start - 200'000},
    {"after a stall, a note-on held back no more than its 165 ms leave over the spacing sounds",
     cycle,
     {},
     {noteOn(start - 4000)},
     {{W, 0}},
     false,
     false,
     {},
     start - 30'000'000,
     9600 - 48'000},
    {"after a stall, a note-on at its moment closer than the spacing to the last before the stall is dropped",
     cycle,
     {},
     {noteOn(start + 667)},
     {{D, 0}},
     false,
     false,
     {},
     start - 30'000'000,
     9632 - 4800},
    {"... and sounds at the spacing", cycle, {}, {noteOn(start + 667)}, {{W, 32}}, false, false, {},
     start - 30'000'000, 9632 - 7680},
    {"notes of 100 ms: after a stall, a note-on at its moment 100 ms after the last before it sounds",
     cycle,
     {},
     {noteOn(start + 667)},
     {{W, 32}},
     false,
     false,
     {},
     start - 30'000'000,
     9632 - 4800,
     100'000},
    // Unheard: sent before the link was told to us. A link that the
    // server made a moment ago gets it; a graph that rested, not.
    {"an unheard note-on half a second late goes: a link told late", cycle, {}, {unheard(noteOn(start - 500'000))},
     {{W, 0}}},
    {"unheard events at their moment go", cycle, {}, {unheard(programChange(start + 100)), unheard(noteOn(start + 667))},
     {{W, 4}, {W, 32}}},
    {"an unheard program change over a second late is dropped, unlike a heard one", cycle, {},
     {unheard(programChange(start - 1'200'000)), programChange(start - 1'200'000)}, {{D, 0}, {W, 0}}},
    {"an unheard note-on and note-off over a second late are dropped", cycle, {},
     {unheard(noteOn(start - 5'000'000)), unheard(noteOff(start - 4'835'000)), unheard(noteOn(start - 4'835'000))},
     {{D, 0}, {D, 0}, {D, 0}}},
    {"the late unheard note-off of a note the port sounds still goes", cycle, {}, {unheard(noteOff(start - 1'500'000))},
     {{W, 0}}, false, false, {{start - 1'600'000}}},
    {"All Notes Off asked for: first, before the cycle's events", cycle, {}, {noteOn(start + 667)}, {{A, 0}, {W, 32}},
     false, false, {}, {}, {}, 165'000, true},
    {"... alone in a cycle without events", cycle, {}, {}, {{A, 0}}, false, false, {}, {}, {}, 165'000, true},
    {"... not while a note of ours sounds: the new link heard it struck", cycle, {}, {noteOn(start + 900)}, {{W, 43}},
     false, false, {{start - 100'000}}, {}, {}, 165'000, true},
    {"... nor on a repeated call", cycle, {true, 9600}, {}, {}, true, false, {}, {}, {}, 165'000, true},
    {"a cycle 50 ms after the one before is no stall: the note-on sounds however close",
     cycle,
     {},
     {noteOn(start + 667)},
     {{W, 32}},
     false,
     false,
     {},
     start - 50'000,
     9632 - 4800},
};

TEST(CycleSchedule, Table) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CycleStep> steps(8);
    ServerClock clock{c.doubted ? ServerClock::State::Doubted : ServerClock::State::Believed};
    CycleMemory memory;
    for (const Written& note : c.written) {
      memory.sounding.struck({0, 0x41}, std::int64_t(note.at));
      if (note.ended) memory.sounding.endBefore(INT64_MAX);
    }
    memory.any = c.lastEnd.has_value();
    memory.end = c.lastEnd.value_or(0);
    memory.struckAny = c.struckFrame.has_value();
    memory.struckFrame = c.struckFrame.value_or(0);
    const CyclePlan plan =
        planCycle(c.times, cycleSpan(c.times, {}, clock), cycleLimitsFor(c.noteMicros), c.served, memory, c.events, steps,
                  c.allOff);
    EXPECT_EQ(plan.repeat, c.repeat);
    EXPECT_EQ(plan.allOff, !c.steps.empty() && c.steps[0].action == A);
    ASSERT_EQ(plan.steps, c.steps.size());
    std::size_t taken = 0;
    for (std::size_t i = 0; i < plan.steps; ++i) {
      EXPECT_EQ(steps[i].action, c.steps[i].action) << "step " << i;
      if (c.steps[i].action != D) {
        EXPECT_EQ(steps[i].offset, c.steps[i].offset) << "step " << i;
      }
      if (c.steps[i].action == E) {
        EXPECT_EQ(steps[i].note, (NoteKey{0, c.steps[i].key})) << "step " << i;
      } else if (c.steps[i].action != A) {
        ++taken;
      }
    }
    EXPECT_EQ(plan.taken, taken);
  }
}

TEST(CycleSchedule, DecidesNoMoreThanItHasRoomFor) {
  const std::vector<MidiEvent> events(5, noteOn(start));
  std::vector<CycleStep> steps(3);
  const CyclePlan plan = planCycle(cycle, {start, length}, {}, {}, {}, events, steps);
  EXPECT_EQ(plan.steps, 3u);
  EXPECT_EQ(plan.taken, 3u);
}

// A server's cycles of 64 frames at 48 kHz, one after another, each
// planned with what the one before left, and what they write, by frame.
// A stall moves the server's clock on, not its frames, as on jackd.
struct Cycles {
  struct Written {
    std::uint32_t frame;
    CycleAction action;
    MidiEvent event;  // for End, the note-off written
  };
  CycleMemory memory;
  std::vector<MidiEvent> waiting;
  std::vector<Written> written;
  std::uint32_t frame = 9600;
  std::uint64_t since = start;  // the start of the first cycle since the last stall
  std::uint32_t count = 0;      // cycles since then

  std::uint64_t now() const { return since + std::uint64_t(count) * 4000 / 3; }

  void runUntil(std::uint64_t moment) {
    while (now() < moment) {
      CycleTimes times = cycle;
      times.startFrame = frame;
      times.startMicros = now();
      times.nextMicros = since + std::uint64_t(count + 1) * 4000 / 3;
      times.nowMicros = times.startMicros + 50;
      const CycleSpan span{std::int64_t(times.startMicros), std::int64_t(times.nextMicros - times.startMicros)};
      std::vector<CycleStep> steps(waiting.size() + NoteEnds::capacity);
      const CyclePlan plan = planCycle(times, span, {}, {}, memory, waiting, steps);
      std::size_t event = 0;
      for (std::size_t s = 0; s < plan.steps; ++s) {
        const CycleStep& step = steps[s];
        const MidiEvent off{0, 3, {std::uint8_t(0x80 | step.note.channel), step.note.key, 0}};
        written.push_back({frame + step.offset, step.action, step.action == E ? off : waiting[event++]});
      }
      waiting.erase(waiting.begin(), waiting.begin() + std::ptrdiff_t(plan.taken));
      memory = plan.memory;
      frame += 64;
      ++count;
    }
  }

  void stall(std::uint64_t micros) {
    since = now() + micros;
    count = 0;
  }
};

// The note whose note-off does not come ends 265 ms after it, to the
// frame, and the note-off that comes after that is dropped.
TEST(CycleSchedule, EndsANoteWhoseNoteOffIsHeldUp) {
  Cycles cycles;
  cycles.waiting = {noteOn(start + 667)};
  // 200 cycles; the note-off, due 165 ms after the note-on, comes after them.
  cycles.runUntil(start + 200 * 4000 / 3);
  cycles.waiting = {noteOff(start + 165'667)};
  cycles.runUntil(cycles.now() + 1);
  std::vector<std::string> written;
  for (const auto& w : cycles.written)
    written.push_back(std::to_string(w.frame) + (w.action == E ? " end" : w.action == D ? " drop" : " write"));
  // Struck at frame 9632; 265 ms are 12720 frames.
  EXPECT_EQ(written, (std::vector<std::string>{"9632 write", "22352 end", "22400 drop"}));
}

// A tune of a note every 165 ms, and the server stopped for 30 s 20 ms
// after a note-on: what it holds back sounds as no burst, the tune goes on
// with its beat in the server's frames, and every note-off goes.
TEST(CycleSchedule, AServerStallHoldsBackNoBurst) {
  Cycles cycles;
  const std::uint64_t first = start + 667;
  std::size_t notes = 0;
  for (std::uint64_t at = first; at < start + 35'000'000; at += 165'000, ++notes) {
    cycles.waiting.push_back(noteOn(at));
    cycles.waiting.push_back(noteOff(at + 165'000));
  }
  const std::uint64_t stopped = first + 12 * 165'000 + 20'000;
  cycles.runUntil(stopped);
  const std::uint32_t resumedFrame = cycles.frame;
  cycles.stall(30'000'000);
  const std::uint64_t resumed = cycles.now();
  cycles.runUntil(start + 36'000'000);

  std::vector<const Cycles::Written*> ons;
  std::size_t offs = 0;
  for (const auto& w : cycles.written) {
    if (w.action == W && w.event.bytes[0] == 0x90) ons.push_back(&w);
    if (w.action == W && w.event.bytes[0] == 0x80) ++offs;
  }
  EXPECT_EQ(offs, notes) << "every note-off, of the notes dropped too";
  std::size_t heldBack = 0;
  for (std::size_t i = 1; i < ons.size(); ++i) {
    EXPECT_GE(ons[i]->frame - ons[i - 1]->frame, 7680u) << "note-on " << i << " came closer than 160 ms";
    if (ons[i]->event.dueMicros > stopped && ons[i]->event.dueMicros < resumed) ++heldBack;
  }
  EXPECT_LE(heldBack, 1u);
  // The first note after the resume at its own moment, and the beat kept.
  std::size_t after = 0;
  while (after < ons.size() && ons[after]->event.dueMicros < resumed) ++after;
  ASSERT_LT(after + 1, ons.size());
  EXPECT_EQ(ons[after]->frame - resumedFrame, std::uint32_t((ons[after]->event.dueMicros - resumed) * 48 / 1000));
  for (std::size_t i = after + 1; i < ons.size(); ++i) EXPECT_NEAR(double(ons[i]->frame - ons[i - 1]->frame), 7920, 1);
}

// One cycle after another, each called 50 µs after its start unless moved.
TEST(ServerClock, DoubtedFromAnOddCycleUntilASecondOfSteadyOnes) {
  ServerClock clock;
  std::uint64_t at = start;
  // True when the server's own start is believed. late is never 0 here, so a span that starts at
  // the call cannot pass for a believed one. at moves on by length whatever lasting says, so an
  // odd cycle leaves the next start in place.
  auto next = [&](std::int64_t late, std::uint64_t lasting = length) {
    CycleTimes times{64, 0, at, at + lasting, std::uint64_t(std::int64_t(at) + late), 48000};
    at += length;
    return cycleSpan(times, {}, clock).start == std::int64_t(times.startMicros);
  };
  EXPECT_TRUE(next(50)) << "a cycle that looks right is believed";
  EXPECT_TRUE(next(20'000)) << "so is a late call on a clock believed";
  EXPECT_FALSE(next(1'200'000)) << "a call 1.2 s after its cycle's start: a server that stalled";
  // The second runs from the first steady cycle: the 751st starts 750 * 1333 = 999'750 µs after
  // it, still too soon, and the one after the loop 1'001'083 µs after it.
  for (int i = 0; i < 751; ++i) ASSERT_FALSE(next(50)) << "steady for " << i * length << " µs";
  EXPECT_TRUE(next(50)) << "a second of steady cycles";
  // -622 turns into a huge unsigned number, and at + lasting wraps round to 622 µs before at.
  EXPECT_FALSE(next(45, -622)) << "jackd's filter starting again after a late cycle: a length below 0";
  EXPECT_TRUE(next(50)) << "that one cycle alone is timed by the call";
  EXPECT_FALSE(next(50, 16'000)) << "a cycle 12 times too long";
  EXPECT_TRUE(next(50)) << "alone too, called on time";
  EXPECT_FALSE(next(7000, 16'000)) << "a cycle 12 times too long, called late, doubts the clock";
  for (int i = 0; i < 751; ++i) ASSERT_FALSE(next(50)) << "steady for " << i * length << " µs";
  EXPECT_TRUE(next(50)) << "a second of steady cycles";
  EXPECT_FALSE(next(240'000)) << "a swinging clock: right length, 240 ms behind";
  // 700 cycles are only 0.93 s, so the clock is still doubted. The odd start that follows must
  // begin the second again, or the 751 cycles after it would be believed too early.
  for (int i = 0; i < 700; ++i) ASSERT_FALSE(next(50)) << "steady for " << i * length << " µs";
  EXPECT_FALSE(next(-3000)) << "a start after the call sets the steady time back";
  for (int i = 0; i < 751; ++i) ASSERT_FALSE(next(50)) << "steady for " << i * length << " µs";
  EXPECT_TRUE(next(50)) << "a second of steady cycles";
  EXPECT_TRUE(next(9000)) << "and a late call is believed again";
}

}  // namespace
}  // namespace platform
