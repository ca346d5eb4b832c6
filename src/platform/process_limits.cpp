#include "platform/process_limits.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace platform {
namespace {

constexpr std::size_t mebibyte = 1024 * 1024;
constexpr std::size_t leastStack = 1 * mebibyte;
constexpr std::size_t programStack = 8 * mebibyte;

void giveThreadsStacks() {
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) != 0) return;
  std::size_t size = 0;
  if (pthread_attr_getstacksize(&attr, &size) == 0 && size < leastStack &&
      pthread_attr_setstacksize(&attr, leastStack) == 0)
    pthread_setattr_default_np(&attr);
  pthread_attr_destroy(&attr);
}

bool mainStackGrows() {
  rlimit limit{};
  return getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= leastStack;
}

struct ProgramThread {
  int (*work)(int, char**);
  int argc;
  char** argv;
  sigset_t mask;  // the process's, which the program's thread takes back
  int status;
};

void* runProgram(void* context) {
  auto* program = static_cast<ProgramThread*>(context);
  pthread_sigmask(SIG_SETMASK, &program->mask, nullptr);
  program->status = program->work(program->argc, program->argv);
  return nullptr;
}

}  // namespace

int runWithinLimits(int (*work)(int argc, char** argv), int argc, char** argv) {
  giveThreadsStacks();
  if (mainStackGrows()) return work(argc, argv);
  // The process's own thread only waits: every signal goes to the program's.
  ProgramThread program{work, argc, argv, {}, 0};
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &program.mask);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, programStack);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attr, runProgram, &program) == 0;
  pthread_attr_destroy(&attr);
  if (!started) {
    pthread_sigmask(SIG_SETMASK, &program.mask, nullptr);
    return work(argc, argv);
  }
  pthread_join(thread, nullptr);
  return program.status;
}

}  // namespace platform
