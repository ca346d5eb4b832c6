/*
 * Hands messages to the output under one lock and ends overdue notes from a second thread: play
 * records each strike and wakes run, which sleeps until the earliest end is due, until stop.
 */
#include "platform/midi/mapper/note_end_worker.h"

#include <chrono>

#include "platform/clock.h"

namespace platform {

void NoteEndWorker::play(const std::uint8_t* bytes, std::size_t count) {
  const NoteChange change = noteChangeOf(bytes, count);
  std::lock_guard lock(mutex_);
  if (change.kind == NoteChange::Kind::Off && !sounding_.released(change.note)) return;
  play_(output_, bytes, count);
  if (change.kind == NoteChange::Kind::On) {
    sounding_.struck(change.note, std::int64_t(runningClockMicros()));
    changed_.notify_one();
  }
}

void NoteEndWorker::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const auto now = std::int64_t(runningClockMicros());
    // endBefore is strict, so now + 1 also takes a note due exactly at now, which would otherwise
    // cost another pass with a zero wait.
    while (const std::optional<NoteKey> note = sounding_.endBefore(now + 1)) {
      const std::uint8_t off[3] = {std::uint8_t(0x80 | note->channel), note->key, 0};
      play_(output_, off, sizeof off);
    }
    if (const std::optional<std::int64_t> next = sounding_.nextEnd())
      changed_.wait_for(lock, std::chrono::microseconds(*next - now));
    else
      changed_.wait(lock);
  }
}

void NoteEndWorker::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
}

}  // namespace platform
