#include "platform/process.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

struct Hook {
  EndHook hook = nullptr;
  void* owner = nullptr;
};

// The process's end: a few owners at most, so a fixed list that an end
// from anywhere can run without allocating.
struct ProcessEnd {
  ExitHandler handler = nullptr;
  std::array<Hook, 8> hooks{};
  std::size_t count = 0;
  std::optional<int> keptStatus;
};

ProcessEnd end;

bool same(const Hook& a, EndHook hook, void* owner) { return a.hook == hook && a.owner == owner; }

void runHooks() {
  // Each hook leaves the list before it runs: an end that a hook causes
  // runs the others, never itself again.
  while (end.count > 0) {
    const Hook last = end.hooks[--end.count];
    last.hook(last.owner);
  }
}

// What exit would have done that _exit and a signal skip.
void flushAndCheck() {
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  // The leak check a sanitized build makes at exit.
  __lsan_do_leak_check();
#endif
}

[[noreturn]] void endNow(int status) {
  flushAndCheck();
  _exit(status);
}

}  // namespace

void exitProcess(int status) {
  runHooks();
  end.keptStatus.reset();
  if (end.handler) end.handler(status);
  endNow(status & 0xFF);
}

void exitProcessBySignal(int signal) {
  runHooks();
  end.keptStatus.reset();
  const int status = 128 + signal;
  if (end.handler) end.handler(status);
  flushAndCheck();
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
  _exit(status);  // only a signal whose default is not to end comes back
}

void setExitHandler(ExitHandler handler) { end.handler = handler; }

void addEndHook(EndHook hook, void* owner) {
  for (std::size_t i = 0; i < end.count; ++i)
    if (same(end.hooks[i], hook, owner)) return;
  if (end.count == end.hooks.size()) {
    std::fputs("tonebell: too many end hooks\n", stderr);
    endNow(70);
  }
  end.hooks[end.count++] = {hook, owner};
}

void removeEndHook(EndHook hook, void* owner) {
  for (std::size_t i = 0; i < end.count; ++i) {
    if (!same(end.hooks[i], hook, owner)) continue;
    for (std::size_t j = i + 1; j < end.count; ++j) end.hooks[j - 1] = end.hooks[j];
    --end.count;
    return;
  }
}

void keepExitStatus(int status) { end.keptStatus = status; }

void exitProcessUnasked(int usualStatus) { exitProcess(end.keptStatus.value_or(usualStatus)); }

}  // namespace platform
