#include "platform/thread_slice.h"

#include <linux/sched.h>
#include <linux/sched/types.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace platform {
namespace {

// The bursts' length at a high confidence, as the scheduler asks of a slice
// request: shorter would cut the bursts, longer would let them wait.
constexpr std::uint64_t kShortSliceNanos = 300'000;

// The thread's own attributes with its slice request changed: its policy
// and niceness stay, and only a thread of the usual policy asks.
void requestSlice(std::uint64_t nanos) {
  sched_attr attr = {};
  if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return;
  if (attr.sched_policy != SCHED_NORMAL) return;
  attr.size = sizeof attr;
  attr.sched_flags &= SCHED_FLAG_RESET_ON_FORK;
  attr.sched_runtime = nanos;
  syscall(SYS_sched_setattr, 0, &attr, 0);
}

}  // namespace

void askShortSlices() { requestSlice(kShortSliceNanos); }

void useUsualSlices() { requestSlice(0); }

}  // namespace platform
