#include "platform/dos/dos_call.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_path.h"
#include "platform/dos/read_retrying.h"

namespace {

constexpr std::uint8_t kDriveC = 2;
constexpr std::uint8_t kReadOnly = 0;

// Only handles given out by DOS_OPEN may be read or closed, never the
// process's other descriptors.
std::set<int> openFiles;

void succeed(DosRegisters& r, std::uint16_t ax) {
  r.ax = ax;
  r.carry = false;
}

void fail(DosRegisters& r, std::uint16_t error) {
  r.ax = error;
  r.carry = true;
}

std::uint16_t errorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return DOS_ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return DOS_ERROR_TOO_MANY_OPEN_FILES;
    default:
      return DOS_ERROR_NOT_FOUND;
  }
}

// Hidden files are the dot-files.
bool isHidden(const std::string& unixPath) {
  const std::size_t slash = unixPath.rfind('/');
  return unixPath.compare(slash + 1, 1, ".") == 0;
}

void currentDirectory(DosRegisters& r) {
  if (r.dl != 0 && r.dl != kDriveC + 1) return fail(r, DOS_ERROR_INVALID_DRIVE);
  const std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  if (!cwd) return fail(r, errorFromErrno(errno));
  std::string directory;
  if (!platform::dosDirectoryFromUnix(cwd.get(), directory) || directory.size() >= 0xFFFF)
    return fail(r, DOS_ERROR_INVALID_NAME);
  const std::size_t needed = directory.size() + 1;
  if (needed > r.cx) {
    r.cx = static_cast<std::uint16_t>(needed);
    return fail(r, DOS_ERROR_BUFFER_TOO_SMALL);
  }
  char* out = static_cast<char*>(r.buffer);
  std::memcpy(out, directory.data(), directory.size());
  out[directory.size()] = '\0';
  succeed(r, 0);
}

void findFirst(DosRegisters& r) {
  std::string unixPath;
  if (!r.path || !platform::unixPathFromDos(r.path, unixPath)) return fail(r, DOS_ERROR_INVALID_NAME);
  struct stat status {};
  if (stat(unixPath.c_str(), &status) != 0) return fail(r, errorFromErrno(errno));
  if (!S_ISREG(status.st_mode) || isHidden(unixPath)) return fail(r, DOS_ERROR_NOT_FOUND);
  succeed(r, 0);
}

void openFile(DosRegisters& r) {
  if (r.al != kReadOnly) return fail(r, DOS_ERROR_INVALID_ACCESS_MODE);
  std::string unixPath;
  if (!r.path || !platform::unixPathFromDos(r.path, unixPath)) return fail(r, DOS_ERROR_INVALID_NAME);
  // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
  const int fd = open(unixPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail(r, errorFromErrno(errno));
  struct stat status {};
  std::uint16_t error = 0;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    error = DOS_ERROR_ACCESS_DENIED;
  else if (fd > 0xFFFF)
    error = DOS_ERROR_TOO_MANY_OPEN_FILES;
  else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    error = DOS_ERROR_ACCESS_DENIED;
  if (error != 0) {
    close(fd);
    return fail(r, error);
  }
  openFiles.insert(fd);
  succeed(r, static_cast<std::uint16_t>(fd));
}

void readFile(DosRegisters& r) {
  if (!openFiles.contains(r.bx)) return fail(r, DOS_ERROR_INVALID_HANDLE);
  const ssize_t count = platform::readRetrying(r.bx, r.buffer, r.cx);
  if (count < 0) return fail(r, DOS_ERROR_READ_FAULT);
  succeed(r, static_cast<std::uint16_t>(count));
}

void closeFile(DosRegisters& r) {
  if (openFiles.erase(r.bx) == 0) return fail(r, DOS_ERROR_INVALID_HANDLE);
  close(r.bx);
  succeed(r, 0);
}

}  // namespace

void DOS3Call(DosRegisters& r) {
  switch (r.ah) {
    case DOS_CURRENT_DRIVE:
      r.al = kDriveC;
      r.carry = false;
      return;
    case DOS_CURRENT_DIRECTORY:
      return currentDirectory(r);
    case DOS_FIND_FIRST:
      return findFirst(r);
    case DOS_OPEN:
      return openFile(r);
    case DOS_READ:
      return readFile(r);
    case DOS_CLOSE:
      return closeFile(r);
    default:
      return fail(r, DOS_ERROR_INVALID_FUNCTION);
  }
}
