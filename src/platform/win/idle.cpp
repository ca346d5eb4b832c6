#include "platform/win/idle.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <cstdint>

#include "platform/activity.h"
#include "platform/clock.h"
#include "platform/win/desktop_state.h"

namespace win {
namespace {

constexpr int kFirstStepMicros = 25;
constexpr int kIdleCapMicros = 20000;
constexpr std::uint64_t kClockStepMicros = 1000;  // the clock reads whole milliseconds
// Waits on the clock that the program itself ended (by output, not because
// input came) foretell the next one: the shorter of the last two, so that a
// wait the machine held up makes the next no later. Until shortly before
// that, the wait sleeps; only the last stretch is watched closely. A wait
// that ends sooner than foretold is late by what it overslept, once; the
// break key and all other input wake it at once.
constexpr std::uint64_t kForetoldMarginMicros = 3000;

struct Idle {
  int streak = 0;
  bool clockWatched = false;
  bool waitWatchesClock = false;
  std::uint64_t waitStart = 0;  // microseconds
  unsigned long lastGeneration = 0;
  std::bitset<256> keysQueried;
};

Idle idle;
unsigned long epoch = 0;  // counts the times the program did something
std::uint64_t lastWait = 0;      // microseconds
std::uint64_t foretoldWait = 0;  // microseconds; 0: nothing to go by

void busy(bool byOutput) {
  if (idle.waitWatchesClock && byOutput) {
    const std::uint64_t length = platform::clockMicros() - idle.waitStart;
    if (length > 2 * kForetoldMarginMicros) {
      foretoldWait = std::min(length, lastWait);
      lastWait = length;
    }
  }
  idle.waitWatchesClock = false;
  idle.streak = 0;
  ++epoch;
}

// A foretold wait sleeps straight to shortly before its end: only the clock
// or input can end it, and input (the break key too) wakes it. Closely
// watched, it wakes as the clock's next millisecond begins: earlier it would
// read the same time again.
int clockWatchedStep(std::uint64_t now, int grown) {
  if (!idle.waitWatchesClock) {
    idle.waitWatchesClock = true;
    idle.waitStart = now;
  }
  const std::uint64_t closeFrom = idle.waitStart + foretoldWait;
  if (foretoldWait > kForetoldMarginMicros && now + kForetoldMarginMicros < closeFrom)
    return int(std::min<std::uint64_t>(closeFrom - kForetoldMarginMicros - now, INT_MAX));
  return std::min(grown, int(kClockStepMicros - now % kClockStepMicros));
}

void sleepStep() {
  if (platform::takeActivity()) busy(true);
  if (++idle.streak <= 1) return;
  int step = std::min(kIdleCapMicros, kFirstStepMicros << std::min(idle.streak - 2, 12));
  if (idle.clockWatched) step = clockWatchedStep(platform::clockMicros(), step);
  idle.clockWatched = false;
  screen().flush();
  screen().waitForEvent(step);
}

}  // namespace

void resetIdle() {
  idle = Idle{};
  lastWait = 0;
  foretoldWait = 0;
  ++epoch;
  platform::takeActivity();
}

void notePeek(bool removed) {
  idle.keysQueried.reset();
  const unsigned long generation = desktop().queueGeneration;
  if (removed || generation != idle.lastGeneration) {
    idle.lastGeneration = generation;
    busy(false);
    return;
  }
  sleepStep();
  idle.lastGeneration = desktop().queueGeneration;
}

// A loop that only reads key states (no peek in between) is a wait loop too:
// the second query of the same key counts as an empty poll. One that asks
// the keys after the clock waits for them as much as for the clock.
void noteKeyStateQuery(int virtualKey) {
  idle.clockWatched = false;
  const std::size_t key = std::size_t(virtualKey & 0xFF);
  if (!idle.keysQueried.test(key)) {
    idle.keysQueried.set(key);
    return;
  }
  idle.keysQueried.reset();
  idle.keysQueried.set(key);
  const unsigned long generation = desktop().queueGeneration;
  if (generation != idle.lastGeneration) {
    idle.lastGeneration = generation;
    busy(false);
    return;
  }
  sleepStep();
}

void noteClockRead() { idle.clockWatched = true; }

unsigned long idleEpoch() { return epoch; }

}  // namespace win
