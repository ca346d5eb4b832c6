#include "platform/midi/mapper/destination.h"

namespace platform {

std::optional<std::size_t> firstDestination(const std::vector<std::string>& ports,
                                            const std::string& ownClient) {
  const std::string ownPrefix = ownClient + ":";
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const std::string& port = ports[i];
    if (port.find("Midi Through") != std::string::npos) continue;
    if (port.starts_with(ownPrefix)) continue;
    return i;
  }
  return std::nullopt;
}

}  // namespace platform
