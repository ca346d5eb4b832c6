#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside
// the one asked for, which takes its name only once everything is on disk.
// Until then the name asked for keeps what it had, and the temporary goes
// away on any failure and at any end of the process, an end signal's
// included, through the process's end hooks. Where the file system allows,
// the temporary has no name until then. A file replaced
// keeps its permissions (without set-user-ID, set-group-ID and sticky), and
// its owner and group where we may give them.
//
// The name asked for is opened as given, but only a regular file there is
// replaced: a folder, a symbolic link (followed nowhere, replaced by nothing)
// or a device is refused, and nothing is written.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // removes the temporary unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Checks what the path names now and makes the temporary beside it.
  bool open(const std::string& path);
  bool write(const void* bytes, std::size_t count);
  // Overwrites bytes already written, such as a length in a header.
  bool writeAt(std::uint64_t offset, const void* bytes, std::size_t count);
  std::uint64_t size() const { return written_ + buffer_.size(); }
  // Flushes, syncs and puts the file under the name asked for.
  bool commit();

  // One line saying what went wrong, once a call has failed.
  const std::string& error() const { return error_; }

 private:
  bool openUnnamed(mode_t mode);
  bool openNamed(mode_t mode);
  bool linkUnnamed();
  std::string temporaryName() const;
  void nameTemporary(const std::string& temporary);
  void forgetTemporary();
  void removeTemporary();
  static void removeAtEnd(void* file);
  bool flush();
  bool fail(const std::string& what);
  bool failErrno(const std::string& what);

  std::string path_;
  std::string temporary_;  // empty while the file has no name
  int fd_ = -1;
  std::vector<unsigned char> buffer_;
  std::uint64_t written_ = 0;
  std::string error_;
};
