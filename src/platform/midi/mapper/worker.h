#pragma once
// The mapper's threads. The end signals are the program's thread's to take,
// in its waits: a worker, and every thread a server's library starts from
// it, blocks them. The short slices are the program's thread's alone
// (thread_slice.h). A thread the system cannot start (a limit on threads
// or on memory) costs what it was for, never the process.

#include <pthread.h>

#include <cerrno>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/end_signals.h"
#include "platform/thread_slice.h"

namespace platform {

// The thread, or nothing with the errno that says why.
template <class Work>
std::optional<std::thread> startWorker(Work work, int& error) {
  const sigset_t ends = endSignalSet();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &ends, &before);
  std::optional<std::thread> worker;
  try {
    worker.emplace([work = std::move(work)]() mutable {
      useUsualSlices();
      work();
    });
  } catch (const std::system_error& failure) {
    error = failure.code().value();
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return worker;
}

}  // namespace platform
