#pragma once
// Which external port the notes go to: the first that is neither a
// pass-through port nor one of ours.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Port names as the MIDI system lists them ("client:port ..."); ownClient is
// the name our client got.
std::optional<std::size_t> firstDestination(const std::vector<std::string>& ports,
                                            const std::string& ownClient);

}  // namespace platform
