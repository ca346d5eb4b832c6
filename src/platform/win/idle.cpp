#include "platform/win/idle.h"

#include <algorithm>
#include <bitset>

#include "platform/activity.h"
#include "platform/win/desktop_state.h"

namespace win {
namespace {

constexpr int kFirstStepMicros = 25;
constexpr int kClockWatchedCapMicros = 500;
constexpr int kIdleCapMicros = 20000;

struct Idle {
  int streak = 0;
  bool clockWatched = false;
  unsigned long lastGeneration = 0;
  std::bitset<256> keysQueried;
};

Idle idle;
unsigned long epoch = 0;  // counts the times the program did something

void busy() {
  idle.streak = 0;
  ++epoch;
}

void sleepStep() {
  if (platform::takeActivity()) busy();
  if (++idle.streak <= 1) return;
  const int cap = idle.clockWatched ? kClockWatchedCapMicros : kIdleCapMicros;
  const int step = std::min(cap, kFirstStepMicros << std::min(idle.streak - 2, 12));
  idle.clockWatched = false;
  screen().flush();
  screen().waitForEvent(step);
}

}  // namespace

void resetIdle() {
  idle = Idle{};
  ++epoch;
  platform::takeActivity();
}

void notePeek(bool removed) {
  idle.keysQueried.reset();
  const unsigned long generation = desktop().queueGeneration;
  if (removed || generation != idle.lastGeneration) {
    idle.lastGeneration = generation;
    busy();
    return;
  }
  sleepStep();
  idle.lastGeneration = desktop().queueGeneration;
}

// A loop that only reads key states (no peek in between) is a wait loop too:
// the second query of the same key counts as an empty poll.
void noteKeyStateQuery(int virtualKey) {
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
    busy();
    return;
  }
  sleepStep();
}

void noteClockRead() { idle.clockWatched = true; }

unsigned long idleEpoch() { return epoch; }

}  // namespace win
