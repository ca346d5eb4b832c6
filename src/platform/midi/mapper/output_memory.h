#pragma once
// What the mapper's outputs take of memory at their peak, every server
// running, measured on Debian 12: libjack, libpulse, FluidSynth and GLib
// crash or abort when an allocation fails, so an output is started only
// where the limits leave it this room (process_limits.h).

#include <cstdint>
#include <string>

namespace platform {

// The JACK and ALSA clients, with their threads.
std::uint64_t portsMemory();
// The built-in synthesizer with that SoundFont, its audio server's memory
// pools and their threads.
std::uint64_t synthOutputMemory(const std::string& soundFont);
// The clients --list-outputs opens for a moment: the ports' and one audio
// server context, with their threads.
std::uint64_t askingMemory();

}  // namespace platform
