#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace platform {
namespace {
ExitHandler handler = nullptr;
EndAction endAction = nullptr;
std::optional<int> keptStatus;
}  // namespace

void exitProcess(int status) {
  if (const EndAction action = endAction) {
    endAction = nullptr;
    action();
  }
  keptStatus.reset();
  if (handler) handler(status);
  std::fflush(nullptr);
  std::exit(status & 0xFF);
}

void setExitHandler(ExitHandler newHandler) { handler = newHandler; }

void setEndAction(EndAction action) { endAction = action; }

void keepExitStatus(int status) { keptStatus = status; }

void exitProcessUnasked(int usualStatus) { exitProcess(keptStatus.value_or(usualStatus)); }

}  // namespace platform
