#pragma once
// What our JACK client's node carries on PipeWire, through PIPEWIRE_PROPS,
// which PipeWire's libjack reads at each open: one program with one name
// and icon beside its PulseAudio stream, and a node that lets the graph
// rest while nothing is linked to it (by default libjack keeps a node
// running for ever, and so the whole graph). The user's own properties are
// kept, and win where they name the same: PipeWire reads them in order,
// the later one of a name over the earlier.

#include <string>

namespace platform {

// PIPEWIRE_PROPS as it is to be, from the user's (null: unset).
std::string pipewireProps(const char* user);

}  // namespace platform
