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
  // Relaxed: the number says which one came, the pipe only wakes a poll;
  // neither orders other memory.
  std::atomic<int> arrived{0};
};

EndSignals ends;

void drain() {
  char buffer[64];
  while (read(ends.pipe[0], buffer, sizeof buffer) > 0) {
  }
}

void onEndSignal(int number) {
  ends.arrived.store(number, std::memory_order_relaxed);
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
  for (int number : endSignals) {
    // One ignored when the program started stays ignored, as for every
    // interactive program: SIGHUP under nohup, SIGINT for a command that a
    // script starts with &.
    struct sigaction before = {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
  return ends.pipe[0];
}

}  // namespace

int catchEndSignals() {
  static const int fd = install();
  return fd;
}

int endSignalFd() { return ends.pipe[0]; }

// A pump asks a dozen times a note: only the number is read until a signal
// came. It is cleared before the pipe is emptied, so a signal in between is
// taken by the next call.
int takeEndSignal() {
  const int number = ends.arrived.exchange(0, std::memory_order_relaxed);
  if (number != 0) drain();
  return number;
}

void clearEndSignalWake() { drain(); }

sigset_t endSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : endSignals) sigaddset(&set, number);
  return set;
}

}  // namespace platform
