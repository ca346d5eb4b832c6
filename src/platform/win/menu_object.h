#pragma once
// What the platform keeps for a menu. Internal to platform/win.

#include <string>
#include <vector>

#include "platform/win/types.h"

struct MenuItem {
  UINT flags = 0;
  std::uintptr_t id = 0;  // command identifier
  HMENU popup = nullptr;  // for MF_POPUP items
  std::string text;       // with its "&" marks
};

struct Menu {
  std::vector<MenuItem> items;
};
