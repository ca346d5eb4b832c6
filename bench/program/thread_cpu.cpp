// CPU and wake-ups of processes over one interval, from the kernel's
// per-thread counters: the nanoseconds each thread ran
// (/proc/PID/task/TID/schedstat) and the main thread's voluntary context
// switches (/proc/PID/task/PID/status), each one a sleep that ended. The
// threads are read every 100 ms, so one that ends meanwhile keeps what it
// ran up to its last reading, and one that starts counts from 0.
//   thread_cpu SECONDS PID...
// Prints per PID: PID, percent of one core, main-thread wake-ups per second,
// the percent of its threads but the one that slept most often: for a
// JACK client, its process thread, woken every period; and the percent of
// its main thread alone.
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

bool readSleeps(const std::string& pid, const std::string& tid, std::uint64_t& sleeps) {
  std::ifstream in("/proc/" + pid + "/task/" + tid + "/status");
  std::string key;
  while (in >> key) {
    if (key == "voluntary_ctxt_switches:") return bool(in >> sleeps);
    in.ignore(1 << 16, '\n');
  }
  return false;
}

struct Watched {
  std::string pid;
  std::map<std::string, std::uint64_t> first, last;  // per thread: nanoseconds run
  std::map<std::string, std::uint64_t> sleepsFirst, sleepsLast;  // per thread
  bool alive = true;

  void read(bool initial) {
    if (!alive) return;
    std::uint64_t sleeps = 0;
    if (!readSleeps(pid, pid, sleeps)) {
      alive = false;
      return;
    }
    for (const std::string& tid : threadsOf(pid)) {
      std::uint64_t nanos = 0;
      if (!readRunNanos(pid, tid, nanos) || !readSleeps(pid, tid, sleeps)) continue;
      if (initial) {
        first[tid] = nanos;
        sleepsFirst[tid] = sleeps;
      }
      last[tid] = nanos;
      sleepsLast[tid] = sleeps;
    }
  }

  static std::uint64_t since(const std::map<std::string, std::uint64_t>& from, const std::string& tid,
                             std::uint64_t now) {
    const auto found = from.find(tid);
    return now - (found == from.end() ? 0 : found->second);
  }

  std::uint64_t ranNanos() const {
    std::uint64_t sum = 0;
    for (const auto& [tid, nanos] : last) sum += since(first, tid, nanos);
    return sum;
  }

  std::uint64_t mainNanos() const {
    const auto found = last.find(pid);
    return found == last.end() ? 0 : since(first, pid, found->second);
  }

  std::uint64_t mainSleeps() const {
    const auto found = sleepsLast.find(pid);
    return found == sleepsLast.end() ? 0 : since(sleepsFirst, pid, found->second);
  }

  // What all threads ran but the one that slept most often.
  std::uint64_t ranNanosButMostWoken() const {
    std::string mostWoken;
    std::uint64_t most = 0;
    for (const auto& [tid, sleeps] : sleepsLast)
      if (const std::uint64_t n = since(sleepsFirst, tid, sleeps); n >= most) {
        most = n;
        mostWoken = tid;
      }
    return ranNanos() - (last.count(mostWoken) ? since(first, mostWoken, last.at(mostWoken)) : 0);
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
  for (int i = 2; i < argc; ++i) {
    Watched w;
    w.pid = argv[i];
    watched.push_back(w);
  }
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
    const auto percent = [&](std::uint64_t nanos) { return 100.0 * double(nanos) / 1e9 / elapsed; };
    std::printf("%s %.3f %.2f %.3f %.4f\n", w.pid.c_str(), percent(w.ranNanos()), double(w.mainSleeps()) / elapsed,
                percent(w.ranNanosButMostWoken()), percent(w.mainNanos()));
  }
  return status;
}
