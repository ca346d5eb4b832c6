#pragma once
// On Debian and Ubuntu the system's libjack is jackd's, and PipeWire's JACK
// is reached only by a program started through pw-jack, which puts
// PipeWire's libjack first. A desktop that runs PipeWire and no jackd then
// shows no JACK server at all: the user is told where it is.

#include <optional>
#include <string>

namespace platform {

// PipeWire's socket for this user, as PipeWire's clients find it:
// PIPEWIRE_REMOTE (pipewire-0 when unset) in PIPEWIRE_RUNTIME_DIR, else in
// XDG_RUNTIME_DIR; a remote given as an absolute path is that path. Empty
// when there is no folder to look in.
std::string pipewireSocket(const char* remote, const char* runtimeDir, const char* xdgRuntimeDir);

// ", but PipeWire does: `pw-jack tonebell` reaches its JACK", to follow a
// line that says no JACK server runs, when PipeWire's socket answers and
// the libjack we run on is not PipeWire's. Never waits on the server.
std::optional<std::string> pipewireJackHint();

}  // namespace platform
