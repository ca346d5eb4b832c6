#pragma once
// Which PulseAudio server answers, if one does: "PulseAudio" or, for
// PipeWire's, "PipeWire's PulseAudio". Waits as long as the server does:
// on a worker only.

#include <optional>
#include <string>

namespace platform {

std::optional<std::string> pulseServerKind();

// The same, of the server_name a server answers pa_context_get_server_info with.
std::string pulseKindOf(const char* serverName);

}  // namespace platform
