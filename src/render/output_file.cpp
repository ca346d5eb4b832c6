#include "render/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/process.h"
#include "platform/quoted.h"

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kNameTries = 100;

// The folder part of the path, with its slash: empty for a bare name.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string randomSuffix() {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device device;
  std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2);
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += letters[pick(device)];
  return suffix;
}

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
  removeTemporary();
}

// The temporary's name, until it is the file's or removed; every end of the
// process before then removes it, through the end hooks.
void OutputFile::nameTemporary(const std::string& temporary) {
  temporary_ = temporary;
  platform::addEndHook(removeAtEnd, this);
}

void OutputFile::forgetTemporary() {
  temporary_.clear();
  platform::removeEndHook(removeAtEnd, this);
}

void OutputFile::removeTemporary() {
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  forgetTemporary();
}

void OutputFile::removeAtEnd(void* file) { static_cast<OutputFile*>(file)->removeTemporary(); }

bool OutputFile::fail(const std::string& what) {
  if (error_.empty()) error_ = what;
  return false;
}

bool OutputFile::failErrno(const std::string& what) {
  return fail(what + ": " + std::strerror(errno));
}

bool OutputFile::open(const std::string& path) {
  path_ = path;
  const std::string name = quoted(path);
  if (path.empty() || path.back() == '/') return fail(name + " names no file");
  // rename() would put the file in place of a symbolic link or a device
  // node, which is never what was meant; it follows neither.
  struct stat status {};
  const bool replaces = lstat(path.c_str(), &status) == 0;
  if (replaces) {
    if (S_ISDIR(status.st_mode)) return fail(name + " is a folder");
    if (S_ISLNK(status.st_mode)) return fail(name + " is a symbolic link; it is left as it is");
    if (!S_ISREG(status.st_mode)) return fail(name + " is not a regular file");
  } else if (errno != ENOENT) {
    return failErrno("cannot write " + name);
  }
  // A file replaced keeps who may read it: the temporary is ours alone
  // until it has the old file's owner, group and permissions; never its
  // set-user-ID, set-group-ID or sticky bit, which the new bytes did not earn.
  const mode_t mode = replaces ? 0600 : 0666;
  if (!openUnnamed(mode) && !openNamed(mode)) return failErrno("cannot write " + name);
  if (replaces) {
    if (fchown(fd_, status.st_uid, status.st_gid) != 0) {
      // Another owner or group is not ours to give; the permissions still are.
    }
    if (fchmod(fd_, status.st_mode & 0777) != 0) return failErrno("cannot write " + name);
  }
  buffer_.reserve(kBufferSize);
  return true;
}

// A file with no name in the folder, which nothing can leave behind; not
// every file system makes one, and linking it needs /proc.
bool OutputFile::openUnnamed(mode_t mode) {
  if (access("/proc/self/fd", X_OK) != 0) return false;
  const std::string folder = folderOf(path_);
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  return fd_ >= 0;
}

// The temporary is ours alone: made new, never an existing file or link.
bool OutputFile::openNamed(mode_t mode) {
  for (int tries = 0; fd_ < 0; ++tries) {
    const std::string candidate = temporaryName();
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd_ >= 0) {
      nameTemporary(candidate);
    } else if (errno != EEXIST || tries == kNameTries) {
      return false;
    }
  }
  return true;
}

// The unnamed file gets a temporary name, from which rename() replaces
// the old file in one step.
bool OutputFile::linkUnnamed() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int tries = 0;; ++tries) {
    const std::string candidate = temporaryName();
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      nameTemporary(candidate);
      return true;
    }
    if (errno != EEXIST || tries == kNameTries) return false;
  }
}

std::string OutputFile::temporaryName() const { return folderOf(path_) + ".tonebell-" + randomSuffix() + ".tmp"; }

bool OutputFile::flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t count = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return failErrno("cannot write " + quoted(path_));
    done += std::size_t(count);
  }
  written_ += buffer_.size();
  buffer_.clear();
  return true;
}

bool OutputFile::write(const void* bytes, std::size_t count) {
  if (fd_ < 0 || !error_.empty()) return false;
  const auto* from = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    const std::size_t room = kBufferSize - buffer_.size();
    const std::size_t part = count < room ? count : room;
    buffer_.insert(buffer_.end(), from, from + part);
    from += part;
    count -= part;
    if (buffer_.size() == kBufferSize && !flush()) return false;
  }
  return true;
}

bool OutputFile::writeAt(std::uint64_t offset, const void* bytes, std::size_t count) {
  if (fd_ < 0 || !error_.empty() || !flush()) return false;
  const auto* from = static_cast<const unsigned char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = pwrite(fd_, from + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failErrno("cannot write " + quoted(path_));
    done += std::size_t(n);
  }
  return true;
}

bool OutputFile::commit() {
  if (fd_ < 0 || !error_.empty() || !flush()) return false;
  if (fsync(fd_) != 0) return failErrno("cannot write " + quoted(path_));
  if (temporary_.empty() && !linkUnnamed()) return failErrno("cannot write " + quoted(path_));
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return failErrno("cannot write " + quoted(path_));
  if (rename(temporary_.c_str(), path_.c_str()) != 0) return failErrno("cannot write " + quoted(path_));
  forgetTemporary();
  // The new name on disk too; the file is whole either way.
  const std::string folderPath = folderOf(path_);
  const int folder = ::open(folderPath.empty() ? "." : folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}
