#include "platform/midi/mapper/pipewire_props.h"

namespace platform {
namespace {

// The JACK name is node.description, after application.name and a slash
// when the two differ: the same, it stays Tonebell.
const char* const ours =
    "node.always-process = false application.name = Tonebell application.icon-name = tonebell "
    "node.description = Tonebell";

}  // namespace

// PipeWire takes the properties with or without the braces of an object:
// the user's go inside ours, after them.
std::string pipewireProps(const char* user) {
  std::string inner = user ? user : "";
  const auto first = inner.find_first_not_of(" \t\n");
  const auto last = inner.find_last_not_of(" \t\n");
  inner = first == std::string::npos ? "" : inner.substr(first, last - first + 1);
  if (inner.starts_with('{')) inner.erase(0, 1);
  if (inner.ends_with('}')) inner.pop_back();
  return std::string("{ ") + ours + " " + inner + " }";
}

}  // namespace platform
