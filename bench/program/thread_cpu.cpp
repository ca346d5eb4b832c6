// CPU and wake-ups of processes over one interval, from the kernel's
// per-thread counters: the nanoseconds each thread ran
// (/proc/PID/task/TID/schedstat) and the main thread's voluntary context
// switches (/proc/PID/task/PID/status), each one a sleep that ended. The
// threads are read every 100 ms, so one that ends meanwhile keeps what it
// ran up to its last reading, and one that starts counts from 0.
//   thread_cpu SECONDS PID...
// Prints per PID: PID, percent of one core, main-thread wake-ups per second.
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> threadsOf(const std::string& pid) {
  std::vector<std::string> tids;
  if (DIR* dir = opendir(("/proc/" + pid + "/task").c_str())) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') tids.push_back(entry->d_name);
    closedir(dir);
  }
  return tids;
}

bool readRunNanos(const std::string& pid, const std::string& tid, std::uint64_t& nanos) {
  std::ifstream in("/proc/" + pid + "/task/" + tid + "/schedstat");
  return bool(in >> nanos);
}

bool readSleeps(const std::string& pid, std::uint64_t& sleeps) {
  std::ifstream in("/proc/" + pid + "/task/" + pid + "/status");
  std::string key;
  while (in >> key) {
    if (key == "voluntary_ctxt_switches:") return bool(in >> sleeps);
    in.ignore(1 << 16, '\n');
  }
  return false;
}

struct Watched {
  std::string pid;
  std::map<std::string, std::uint64_t> first, last;  // per thread
  std::uint64_t sleepsFirst = 0, sleepsLast = 0;
  bool alive = true;

  void read(bool initial) {
    if (!alive) return;
    std::uint64_t sleeps = 0;
    if (!readSleeps(pid, sleeps)) {
      alive = false;
      return;
    }
    if (initial) sleepsFirst = sleeps;
    sleepsLast = sleeps;
    for (const std::string& tid : threadsOf(pid)) {
      std::uint64_t nanos = 0;
      if (!readRunNanos(pid, tid, nanos)) continue;
      if (initial) first[tid] = nanos;
      last[tid] = nanos;
    }
  }

  std::uint64_t ranNanos() const {
    std::uint64_t sum = 0;
    for (const auto& [tid, nanos] : last) {
      const auto from = first.find(tid);
      sum += nanos - (from == first.end() ? 0 : from->second);
    }
    return sum;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 2 ? std::atof(argv[1]) : 0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: thread_cpu SECONDS PID...\n");
    return 2;
  }
  std::vector<Watched> watched;
  for (int i = 2; i < argc; ++i) watched.push_back({argv[i], {}, {}, 0, 0, true});
  const Clock::time_point start = Clock::now();
  for (Watched& w : watched) w.read(true);
  const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (Clock::time_point next = start; next < end;) {
    next = std::min(next + std::chrono::milliseconds(100), end);
    std::this_thread::sleep_until(next);
    for (Watched& w : watched) w.read(false);
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  int status = 0;
  for (const Watched& w : watched) {
    if (!w.alive) {
      std::fprintf(stderr, "thread_cpu: process %s ended\n", w.pid.c_str());
      status = 1;
    }
    std::printf("%s %.3f %.2f\n", w.pid.c_str(), 100.0 * double(w.ranNanos()) / 1e9 / elapsed,
                double(w.sleepsLast - w.sleepsFirst) / elapsed);
  }
  return status;
}
