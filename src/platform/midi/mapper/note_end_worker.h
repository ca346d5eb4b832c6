#pragma once
// For an output that sounds each message at once (the built-in
// synthesizer): a worker thread that ends a note whose note-off is held up
// on the program's thread, longestNoteMicros() after its note-on
// (note_ends.h), and drops the note-off that comes after it. Moments are
// the platform clock's running time. The program's thread and the worker
// meet under a lock held only while a message is handed over.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/midi/mapper/note_ends.h"

namespace platform {

class NoteEndWorker {
 public:
  using Play = void (*)(void* output, const std::uint8_t* bytes, std::size_t count);
  NoteEndWorker(Play player, void* output) : play_(player), output_(output) {}

  // The program's thread: every message for the output, in its stead.
  void play(const std::uint8_t* bytes, std::size_t count);
  // The worker: ends the notes as they are due, until stop.
  void run();
  void stop();  // any thread

 private:
  const Play play_;
  void* const output_;
  std::mutex mutex_;
  std::condition_variable changed_;  // a note struck, or stop
  NoteEnds sounding_;                // guarded by mutex_
  bool stopping_ = false;            // guarded by mutex_
};

}  // namespace platform
