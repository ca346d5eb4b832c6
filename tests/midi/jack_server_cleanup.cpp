// Removes what a JACK server (jackd2, POSIX shared memory in /dev/shm) of
// this user leaves behind when it ends without unregistering: killed, or
// dead of a signal during its own shutdown.
//
//   jack_server_cleanup NAME
//   jack_server_cleanup --orphans PREFIX
//
// Such a server keeps, for good:
//   - its entry in the registry /dev/shm/jack-shm-registry ("jack-UID:NAME:"
//     with its pid), one of JACK's 8 server slots, taken back only by a
//     server of the same name ("Too many servers already active" once all
//     8 are gone);
//   - the registry's entries of the segments it allocated, and the segments
//     themselves (/dev/shm/jack-UID-N, the first about 100 MB);
//   - its request socket /dev/shm/jack_NAME_UID_0 and the semaphores of its
//     clients, /dev/shm/jack_sem.UID_NAME_CLIENT;
//   - the metadata database /dev/shm/jack_db-UID, shared by the user's
//     servers, which each of them removes when it ends.
// Exactly those are removed, under the registry's own lock, when no server
// NAME runs: the slot of NAME whose process has ended (as a new server
// NAME would take it back), the segments that process allocated, the files
// of NAME, and the database when no server of this user is left running.
// Nothing of another server or user is touched.
//
// With --orphans, the same for every server of this user named PREFIX
// and a process number, the harness that named it after itself, once both
// that harness and the server have ended: a harness killed before its own
// cleanup leaves a slot for good, and eight such fill the registry. A
// harness that still runs may restart its server under the same name, so
// its slot is left to it.
//
// Prints what it removed on one line a server, if anything. Exit status 0;
// 1 when a server NAME runs (nothing is touched); 2 for bad arguments or a
// registry of an unknown layout.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// jackd2's layout (common/shm.h, POSIX shared memory).
constexpr std::uint32_t kMagic = 0x4a41434b;  // "JACK"
constexpr int kPosixType = 1;
constexpr int kMaxServers = 8;
constexpr int kMaxSegments = 256;
constexpr key_t kLockKey = 0x282929;
constexpr const char* kFolder = "/dev/shm";

struct Server {
  pid_t pid;
  char name[257];
};
struct Header {
  std::uint32_t magic;
  std::uint16_t protocol;
  int type;
  std::uint32_t size;
  std::uint32_t headerBytes;
  std::uint32_t entryBytes;
  Server server[kMaxServers];
};
struct Segment {
  std::int16_t index;
  pid_t allocator;
  std::uint32_t size;
  char id[255];
};
static_assert(sizeof(Server) == 264 && sizeof(Header) == 2136 && sizeof(Segment) == 268);
constexpr std::size_t kRegistryBytes = sizeof(Header) + sizeof(Segment) * kMaxSegments;

bool alive(pid_t pid) {
  if (pid <= 0) return false;
  if (kill(pid, 0) != 0 && errno != EPERM) return false;
  // A zombie has ended; only its parent has not reaped it yet.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

// The registry's lock, as JACK takes it: a System V semaphore, undone
// should we die holding it.
class RegistryLock {
 public:
  RegistryLock() {
    id_ = semget(kLockKey, 0, 0);
    if (id_ == -1) return;
    sembuf take = {0, -1, SEM_UNDO};
    const timespec limit = {10, 0};
    held_ = semtimedop(id_, &take, 1, &limit) == 0;
  }
  ~RegistryLock() {
    if (!held_) return;
    sembuf give = {0, 1, SEM_UNDO};
    semop(id_, &give, 1);
  }
  bool held() const { return held_; }

 private:
  int id_ = -1;
  bool held_ = false;
};

bool removeFolder(const std::string& path) {
  DIR* folder = opendir(path.c_str());
  if (!folder) return false;
  while (dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") unlink((path + "/" + name).c_str());
  }
  closedir(folder);
  return rmdir(path.c_str()) == 0;
}

// The registry mapped, or nullptr when there is none (0 in *status) or it
// is not of jackd2's layout (2).
Header* mapRegistry(int* status) {
  *status = 0;
  const int fd = shm_open("/jack-shm-registry", O_RDWR, 0);
  if (fd < 0) return nullptr;
  struct stat info;
  void* mapped = MAP_FAILED;
  if (fstat(fd, &info) == 0 && std::size_t(info.st_size) == kRegistryBytes)
    mapped = mmap(nullptr, kRegistryBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  auto* header = static_cast<Header*>(mapped);
  if (mapped == MAP_FAILED || header->magic != kMagic || header->type != kPosixType ||
      header->size != kRegistryBytes || header->headerBytes != sizeof(Header) ||
      header->entryBytes != sizeof(Segment)) {
    if (mapped != MAP_FAILED) munmap(mapped, kRegistryBytes);
    std::fprintf(stderr, "jack_server_cleanup: /dev/shm/jack-shm-registry is not of jackd2's layout\n");
    *status = 2;
    return nullptr;
  }
  return header;
}

// The names of this user's servers PREFIX<harness pid> whose server and
// harness have both ended.
std::vector<std::string> orphans(const std::string& prefix, int* status) {
  std::vector<std::string> names;
  Header* header = mapRegistry(status);
  if (!header) return names;
  const std::string start = "jack-" + std::to_string(geteuid()) + ":" + prefix;
  for (const Server& entry : header->server) {
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.pid == 0 || name.rfind(start, 0) != 0 || name.back() != ':') continue;
    const std::string harness = name.substr(start.size(), name.size() - start.size() - 1);
    if (harness.empty() || harness.size() > 9 ||
        harness.find_first_not_of("0123456789") != std::string::npos)
      continue;
    if (!alive(entry.pid) && !alive(pid_t(std::stol(harness)))) names.push_back(prefix + harness);
  }
  munmap(header, kRegistryBytes);
  return names;
}

int cleanUp(const std::string& server) {
  const std::string uid = std::to_string(geteuid());
  const std::string prefix = "jack-" + uid + ":" + server + ":";
  std::vector<std::string> removed;
  std::vector<pid_t> dead;  // the processes of its entries
  bool othersRun = false;

  int status = 0;
  if (Header* header = mapRegistry(&status)) {
    RegistryLock lock;
    if (!lock.held()) {
      std::fprintf(stderr, "jack_server_cleanup: cannot take the JACK registry's lock\n");
      munmap(header, kRegistryBytes);
      return 2;
    }
    for (Server& entry : header->server) {
      if (entry.pid != 0 && std::strncmp(entry.name, prefix.c_str(), sizeof entry.name) == 0) {
        if (alive(entry.pid)) {
          std::fprintf(stderr, "jack_server_cleanup: the server %s runs (pid %d)\n", server.c_str(), int(entry.pid));
          munmap(header, kRegistryBytes);
          return 1;
        }
        dead.push_back(entry.pid);
        std::memset(&entry, 0, sizeof entry);
        removed.push_back("its registry entry");
      } else if (entry.pid != 0 && std::strncmp(entry.name, ("jack-" + uid + ":").c_str(), 5 + uid.size() + 1) == 0 &&
                 alive(entry.pid)) {
        othersRun = true;
      }
    }
    auto* segments = reinterpret_cast<Segment*>(header + 1);
    int count = 0;
    for (int i = 0; i < kMaxSegments; ++i) {
      Segment& segment = segments[i];
      if (segment.allocator == 0 || std::find(dead.begin(), dead.end(), segment.allocator) == dead.end()) continue;
      char id[sizeof segment.id + 1] = {};
      std::memcpy(id, segment.id, sizeof segment.id);
      if (id[0] == '/') shm_unlink(id);
      segment.size = 0;
      segment.allocator = 0;
      std::memset(segment.id, 0, sizeof segment.id);
      ++count;
    }
    if (count) removed.push_back(std::to_string(count) + " shared memory segments");
    munmap(header, kRegistryBytes);
  } else if (status != 0) {
    return status;
  }

  // Its socket and its clients' semaphores.
  const std::string socket = "jack_" + server + "_" + uid + "_";
  const std::string semaphore = "jack_sem." + uid + "_" + server + "_";
  int files = 0;
  if (DIR* folder = opendir(kFolder)) {
    std::vector<std::string> names;
    while (dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name.rfind(socket, 0) == 0 || name.rfind(semaphore, 0) == 0) names.push_back(name);
    }
    closedir(folder);
    for (const std::string& name : names)
      if (unlink((std::string(kFolder) + "/" + name).c_str()) == 0) ++files;
  }
  if (files) removed.push_back(std::to_string(files) + " files");
  const std::string serverFolder = std::string(kFolder) + "/jack-" + uid;
  if (removeFolder(serverFolder + "/" + server)) {
    rmdir(serverFolder.c_str());
    removed.push_back("its folder");
  }
  if (!othersRun && removeFolder(std::string(kFolder) + "/jack_db-" + uid)) removed.push_back("the metadata database");

  if (!removed.empty()) {
    std::string line = "jack_server_cleanup: removed for " + server + ":";
    for (std::size_t i = 0; i < removed.size(); ++i) line += (i ? ", " : " ") + removed[i];
    std::puts(line.c_str());
  }
  return 0;
}

bool validName(const char* name) { return name[0] && !std::strchr(name, '/') && !std::strchr(name, ':'); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && validName(argv[1])) return cleanUp(argv[1]);
  if (argc == 3 && std::strcmp(argv[1], "--orphans") == 0 && validName(argv[2])) {
    int status = 0;
    for (const std::string& name : orphans(argv[2], &status))
      if (const int result = cleanUp(name); result > status) status = result;
    return status;
  }
  std::fprintf(stderr, "usage: jack_server_cleanup NAME | --orphans PREFIX\n");
  return 2;
}
