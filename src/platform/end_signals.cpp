#include "platform/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {
namespace {

constexpr int endSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler shares with the waits: a global, as a handler needs.
struct EndSignals {
  int pipe[2] = {-1, -1};
  // Relaxed: the pipe's write and read order what matters; the flag only
  // spares a wait's pass a system call.
  std::atomic<bool> arrived{false};
};

EndSignals ends;

void onEndSignal(int) {
  ends.arrived.store(true, std::memory_order_relaxed);
  const int saved = errno;
  const char byte = 1;
  // A full pipe already says it all.
  [[maybe_unused]] const ssize_t written = write(ends.pipe[1], &byte, 1);
  errno = saved;
}

int install() {
  if (pipe2(ends.pipe, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  struct sigaction action = {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : endSignals) sigaction(number, &action, nullptr);
  return ends.pipe[0];
}

}  // namespace

int catchEndSignals() {
  static const int fd = install();
  return fd;
}

int endSignalFd() { return ends.pipe[0]; }

// The pipe first, then the flag: a signal between the two leaves at most a
// byte that wakes one more pass, never a pipe that wakes every pass.
bool takeEndSignal() {
  if (ends.pipe[0] < 0) return false;
  char buffer[64];
  while (read(ends.pipe[0], buffer, sizeof buffer) > 0) {
  }
  return ends.arrived.exchange(false, std::memory_order_relaxed);
}

sigset_t endSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : endSignals) sigaddset(&set, number);
  return set;
}

}  // namespace platform
