// The program's thread asks the scheduler for short slices and its workers
// take the usual ones back; neither request changes the thread's policy or
// niceness (a request with another niceness would be refused, or as root
// would undo a `nice` the user ran the program with).

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

#include "platform/thread_slice.h"

namespace {

// The kernel's first layout of its sched_attr, which every later one
// begins with; <linux/sched/types.h> cannot be included beside <sched.h>.
struct SchedAttributes {
  std::uint32_t size;
  std::uint32_t policy;
  std::uint64_t flags;
  std::int32_t nice;
  std::uint32_t priority;
  std::uint64_t runtime;
  std::uint64_t deadline;
  std::uint64_t period;
};

SchedAttributes threadAttributes() {
  SchedAttributes attr = {};
  syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0);
  return attr;
}

TEST(ThreadSlice, ShortForTheAskingThreadUsualAgainAndTheNicenessKept) {
  std::thread([] {
    const int tid = int(syscall(SYS_gettid));
    ASSERT_EQ(setpriority(PRIO_PROCESS, id_t(tid), 3), 0);
    const std::uint64_t usual = threadAttributes().runtime;
    platform::askShortSlices();
    const SchedAttributes asked = threadAttributes();
    EXPECT_EQ(asked.nice, 3);
    EXPECT_EQ(asked.policy, std::uint32_t(SCHED_OTHER));
    if (asked.runtime == usual) GTEST_SKIP() << "this kernel takes no slice request";
    EXPECT_EQ(asked.runtime, 300'000u);
    platform::useUsualSlices();
    const SchedAttributes back = threadAttributes();
    EXPECT_EQ(back.runtime, usual);
    EXPECT_EQ(back.nice, 3);
  }).join();
}

}  // namespace
