#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
ExitHandler handler = nullptr;
}

void exitProcess(int status) {
  if (handler) handler(status);
  std::fflush(nullptr);
  std::exit(status & 0xFF);
}

void setExitHandler(ExitHandler newHandler) { handler = newHandler; }

}  // namespace platform
