/*
 * One flag, cleared when read: several marks before a take count once.
 */
#include "platform/activity.h"

namespace platform {
namespace {
bool active = false;
}

void markActivity() { active = true; }

bool takeActivity() {
  const bool was = active;
  active = false;
  return was;
}

}  // namespace platform
