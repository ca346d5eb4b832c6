// Preloaded into the program (LD_PRELOAD), it writes the deadlines the
// program's thread sets on its timer, so that ours' latency counts from
// the moment the program meant a note for, as the other senders' does,
// rather than from the key's press, which also holds the X server's way.
//   DEADLINE_LOG=FILE  one "MICROS" line a deadline on CLOCK_MONOTONIC,
//                      each new one only, the first 64 of the run
// The program waits by a timerfd on CLOCK_MONOTONIC, set its head start
// (kWakeAheadMicros) before the moment it means: the moment is what is
// written. A deadline that is set again while nothing changed is written
// once. After the first 64 the
// log stays shut: the play's own timing pays one comparison a wait.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"

namespace {

using SetTime = int (*)(int, int, const itimerspec*, itimerspec*);

constexpr int mostLines = 64;

struct Log {
  SetTime real = nullptr;
  int fd = -1;
  int lines = 0;
  std::uint64_t last = 0;
};

Log& log() {
  static Log log = [] {
    Log opened;
    opened.real = reinterpret_cast<SetTime>(dlsym(RTLD_NEXT, "timerfd_settime"));
    if (const char* path = std::getenv("DEADLINE_LOG"))
      opened.fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    return opened;
  }();
  return log;
}

void note(Log& log, const itimerspec& value) {
  const std::uint64_t micros = std::uint64_t(value.it_value.tv_sec) * 1'000'000u +
                               std::uint64_t(value.it_value.tv_nsec) / 1000u;
  if (micros == 0 || micros == log.last) return;
  log.last = micros;
  const std::uint64_t moment = micros + platform::kWakeAheadMicros;
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%llu\n", static_cast<unsigned long long>(moment));
  [[maybe_unused]] const ssize_t written = write(log.fd, line, std::size_t(length));
  if (++log.lines == mostLines) {
    close(log.fd);
    log.fd = -1;
  }
}

}  // namespace

extern "C" int timerfd_settime(int fd, int flags, const itimerspec* value, itimerspec* old) {
  Log& l = log();
  if (!l.real) {
    errno = ENOSYS;
    return -1;
  }
  const int result = l.real(fd, flags, value, old);
  if (result == 0 && l.fd >= 0 && value && (flags & TFD_TIMER_ABSTIME)) note(l, *value);
  return result;
}
