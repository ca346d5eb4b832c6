#include "platform/display/x11/end_session_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace display {
namespace {

int pipeEnds[2] = {-1, -1};
// Polled on every pass of a wait: a flag costs no system call, the pipe
// only wakes the sleep.
std::atomic<bool> terminated{false};

void onTerminate(int) {
  terminated.store(true);
  const int saved = errno;
  const char byte = 1;
  // A full pipe already says it all.
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  errno = saved;
}

int install() {
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  struct sigaction action = {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // The system's logoff, Ctrl+C in a terminal and a closed terminal all end
  // the session the same way, so that the notes are turned off first.
  for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
  return pipeEnds[0];
}

}  // namespace

int endSessionFd() {
  static const int fd = install();
  return fd;
}

bool takeEndSession() {
  const int fd = endSessionFd();
  if (fd < 0 || !terminated.exchange(false)) return false;
  char buffer[64];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
  return true;
}

}  // namespace display
