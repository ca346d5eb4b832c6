/*
 * Repeats only a read that fails with EINTR; a short count goes back as it is.
 */
#include "platform/dos/read_retrying.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

ssize_t readRetrying(int fd, void* buffer, std::size_t size) {
  ssize_t count = 0;
  do {
    count = read(fd, buffer, size);
  } while (count < 0 && errno == EINTR);
  return count;
}

}  // namespace platform
