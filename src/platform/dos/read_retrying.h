#pragma once
// read(2) that goes on when a signal interrupts it.

#include <cstddef>
#include <sys/types.h>

namespace platform {

ssize_t readRetrying(int fd, void* buffer, std::size_t size);

}  // namespace platform
