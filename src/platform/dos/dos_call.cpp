/*
 * Answers DOS-style file calls made through a block of registers: ah picks the function, and its
 * handler checks the inputs, does the POSIX work and reports through succeed or fail. Paths pass
 * through placeOfDosPath, which yields a directory descriptor and a name for openat or fstatat, so
 * a path can lead below the folder held since the last directory query. A handle is the file
 * descriptor itself, kept in a shared set from open to close. That set has no lock, so calls must
 * not overlap.
 */
#include "platform/dos/dos_call.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/read_retrying.h"
#include "platform/dos/working_folder.h"

namespace {

constexpr std::uint8_t kDriveC = 2;
constexpr std::uint8_t kReadOnly = 0;

// Only handles given out by DOS_OPEN may be read or closed, never the
// process's other descriptors.
std::set<int> openFiles;

void succeed(DosRegisters& r, std::uint16_t ax) {
  r.ax = ax;
  r.carry = false;
  r.systemError = 0;
}

void fail(DosRegisters& r, std::uint16_t error, int systemError = 0) {
  r.ax = error;
  r.carry = true;
  r.systemError = systemError;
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
      // Everything else, an I/O error included, reads as not found; systemError still tells them
      // apart.
      return DOS_ERROR_NOT_FOUND;
  }
}

void failFromErrno(DosRegisters& r, int error) { fail(r, errorFromErrno(error), error); }

// Hidden files are the dot-files.
bool isHidden(const std::string& unixPath) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is tested from its
  // first character.
  const std::size_t slash = unixPath.rfind('/');
  return unixPath.compare(slash + 1, 1, ".") == 0;
}

void currentDirectory(DosRegisters& r) {
  if (r.dl != 0 && r.dl != kDriveC + 1) return fail(r, DOS_ERROR_INVALID_DRIVE);
  if (r.cx == 0) return fail(r, DOS_ERROR_BUFFER_TOO_SMALL);
  std::string directory;
  int error = 0;
  // One byte of cx is kept back for the closing zero: a buffer of 64 leaves room for 63
  // characters.
  if (!platform::nameWorkingFolder(r.cx - 1u, directory, error)) return failFromErrno(r, error);
  char* out = static_cast<char*>(r.buffer);
  std::memcpy(out, directory.data(), directory.size());
  out[directory.size()] = '\0';
  succeed(r, 0);
}

void findFirst(DosRegisters& r) {
  platform::UnixPlace place;
  if (!r.path || !platform::placeOfDosPath(r.path, place)) return fail(r, DOS_ERROR_INVALID_NAME);
  struct stat status {};
  // Flag 0 follows symbolic links, so a link to an ordinary file is found, while isHidden judges
  // the link's own name.
  if (fstatat(place.directory, place.path.c_str(), &status, 0) != 0) return failFromErrno(r, errno);
  if (!S_ISREG(status.st_mode) || isHidden(place.path)) return fail(r, DOS_ERROR_NOT_FOUND);
  succeed(r, 0);
}

void openFile(DosRegisters& r) {
  if (r.al != kReadOnly) return fail(r, DOS_ERROR_INVALID_ACCESS_MODE);
  platform::UnixPlace place;
  if (!r.path || !platform::placeOfDosPath(r.path, place)) return fail(r, DOS_ERROR_INVALID_NAME);
  // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
  const int fd = openat(place.directory, place.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return failFromErrno(r, errno);
  struct stat status {};
  std::uint16_t error = 0;
  int systemError = 0;
  // The checks run on the open descriptor, so what they accept is the very file later read, even
  // if the path changes meanwhile.
  if (fstat(fd, &status) != 0) {
    error = DOS_ERROR_ACCESS_DENIED;
    systemError = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = DOS_ERROR_ACCESS_DENIED;
    systemError = S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP;
  } else if (fd > 0xFFFF) {
    // A handle must fit the 16 bits of ax: 65536 would come back as 0.
    error = DOS_ERROR_TOO_MANY_OPEN_FILES;
    systemError = EMFILE;
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = DOS_ERROR_ACCESS_DENIED;
    systemError = errno;
  }
  if (error != 0) {
    close(fd);
    return fail(r, error, systemError);
  }
  openFiles.insert(fd);
  succeed(r, static_cast<std::uint16_t>(fd));
}

void readFile(DosRegisters& r) {
  if (!openFiles.contains(r.bx)) return fail(r, DOS_ERROR_INVALID_HANDLE, EBADF);
  const ssize_t count = platform::readRetrying(r.bx, r.buffer, r.cx);
  if (count < 0) return fail(r, DOS_ERROR_READ_FAULT, errno);
  // The cast loses nothing, as count is at most cx, itself 16 bits wide.
  succeed(r, static_cast<std::uint16_t>(count));
}

void closeFile(DosRegisters& r) {
  // Forgetting the handle first makes a second close fail here, instead of closing whatever file
  // has since been given the same number.
  if (openFiles.erase(r.bx) == 0) return fail(r, DOS_ERROR_INVALID_HANDLE);
  close(r.bx);
  succeed(r, 0);
}

}  // namespace

void DOS3Call(DosRegisters& r) {
  switch (r.ah) {
    case DOS_CURRENT_DRIVE:
      // The answer goes in al, a field apart from ax, which keeps its old value.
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
