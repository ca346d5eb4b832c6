/*
 * Lists only the classes whose registration succeeded, with a copy of each name, so removeAll does
 * not try to unregister one that enter could not register.
 */
#include "main_window/class_registry.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/win/win.h"

namespace ClassRegistry {
namespace {
std::vector<std::pair<std::string, HINSTANCE>> entered;
}

void enter(const WNDCLASS& definition) {
  if (RegisterClass(&definition)) entered.emplace_back(definition.className, definition.instance);
}

void removeAll() {
  for (const auto& [name, instance] : entered) UnregisterClass(name.c_str(), instance);
  entered.clear();
}

}  // namespace ClassRegistry
