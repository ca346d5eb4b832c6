#pragma once
// The labels the menu bar is built from. A non-empty label is a menu's
// title or an item of the menu above it, "&" marking the access letter; an
// empty label ends a menu, a second one the bar. An item's command
// identifier is the number of its slot.

#include <string_view>

namespace MenuTable {

inline constexpr int kSlotCount = 41;

// Makes the table and fills it from the menu definition; false when the
// memory for it cannot be had.
bool make();
// The label in a slot; empty for a slot outside the table, or before make.
std::string_view label(int slot);

}  // namespace MenuTable
