/*
 * Starts the program's work under the stack and memory limits set on the process, and works out
 * how much memory they still leave. runWithinLimits adjusts malloc and the default thread stack
 * first, as threads made later take that default, then calls the work directly or on a thread with
 * a larger stack. memoryRoom reads limits and use afresh at each call; its result and a need such
 * as windowMemory's are what memoryShortfall puts into words.
 */
#include "platform/process_limits.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

constexpr std::uint64_t mebibyte = 1024 * 1024;
constexpr std::size_t leastStack = 1 * mebibyte;
constexpr std::size_t programStack = 8 * mebibyte;
// Measured with --output=none: 3 MiB beyond what the libraries map at the
// start, and the closing worker's stack.
constexpr std::uint64_t windowOwn = 16 * mebibyte;

// With more arenas, glibc reserves address space for other threads' allocations, which counts
// against RLIMIT_AS even while unused.
void shareOneArena() { mallopt(M_ARENA_MAX, 1); }

void giveThreadsStacks() {
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) != 0) return;
  std::size_t size = 0;
  // glibc derives this default from the stack limit at the start, so a low limit would give each
  // worker a small stack. A larger default is left alone.
  if (pthread_attr_getstacksize(&attr, &size) == 0 && size < leastStack &&
      pthread_attr_setstacksize(&attr, leastStack) == 0)
    pthread_setattr_default_np(&attr);
  pthread_attr_destroy(&attr);
}

bool mainStackGrows() {
  rlimit limit{};
  // A limit of 512 KiB is below leastStack and sends the work to its own thread; an unreadable
  // limit counts as enough.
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

// The process's size and its data (with its stack), in pages, read without
// allocating: the room is asked for where there may be none.
bool mappedPages(std::uint64_t& size, std::uint64_t& data) {
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[128];
  const ssize_t count = read(fd, text, sizeof text - 1);
  close(fd);
  if (count <= 0) return false;
  text[count] = '\0';
  unsigned long long fields[6] = {};
  if (std::sscanf(text, "%llu %llu %llu %llu %llu %llu", &fields[0], &fields[1], &fields[2], &fields[3], &fields[4],
                  &fields[5]) != 6)
    return false;
  size = fields[0];
  data = fields[5];
  return true;
}

std::uint64_t roomUnder(int resource, std::uint64_t used) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::uint64_t>::max();
  // Use already above the limit gives 0, where the unsigned subtraction would wrap to a huge room.
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

int runWithinLimits(int (*work)(int argc, char** argv), int argc, char** argv) {
  shareOneArena();
  giveThreadsStacks();
  if (mainStackGrows()) return work(argc, argv);
  // The process's own thread only waits: every signal goes to the program's.
  ProgramThread program{work, argc, argv, {}, 0};
  sigset_t all;
  sigfillset(&all);
  // Blocked before the thread is made, since it inherits this mask; runProgram then puts back the
  // one saved here.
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
  // The thread uses program on this stack, so this function must not return before it ends.
  pthread_join(thread, nullptr);
  return program.status;
}

std::uint64_t memoryRoom() {
  std::uint64_t size = 0;
  std::uint64_t data = 0;
  const auto page = std::uint64_t(sysconf(_SC_PAGESIZE));
  if (!mappedPages(size, data)) size = data = 0;
  return std::min(roomUnder(RLIMIT_AS, size * page), roomUnder(RLIMIT_DATA, data * page));
}

std::uint64_t threadStackBytes() {
  pthread_attr_t attr;
  std::size_t size = programStack;
  if (pthread_getattr_default_np(&attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  return size;
}

std::uint64_t windowMemory() { return windowOwn + threadStackBytes(); }

std::string memoryShortfall(std::uint64_t room, std::uint64_t need) {
  // Room rounds down and need up, so a shortfall below one MiB still shows: 15.5 of 15.6 MiB reads
  // as 15 of the 16.
  return "ulimit -v or -d leaves " + std::to_string(room / mebibyte) + " of the " +
         std::to_string((need + mebibyte - 1) / mebibyte) + " MiB needed";
}

}  // namespace platform
