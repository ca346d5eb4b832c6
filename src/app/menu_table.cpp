#include "app/menu_table.h"

#include <array>
#include <memory>
#include <new>
#include <string>

namespace MenuTable {
namespace {

using Slots = std::array<std::string, kSlotCount>;

// Read in this order; "*/" marks the end and is itself replaced by an empty label.
constexpr std::array<const char*, 8> kDefinition{
    " &G\xE9n\xE9ral", "&Lecture", "&Fin", "", "&Aide", "&Aide", "A &Propos", "*/",
};
constexpr std::string_view kEndMarker = "*/";

std::unique_ptr<Slots> table;

}  // namespace

bool make() {
  table.reset(new (std::nothrow) Slots);
  if (!table) return false;
  for (std::size_t i = 0; i < kDefinition.size() && i < table->size(); ++i) {
    (*table)[i] = kDefinition[i];
    if ((*table)[i] == kEndMarker) {
      (*table)[i].clear();
      break;
    }
  }
  return true;
}

std::string_view label(int slot) {
  if (!table || slot < 0 || slot >= kSlotCount) return {};
  return (*table)[std::size_t(slot)];
}

}  // namespace MenuTable
