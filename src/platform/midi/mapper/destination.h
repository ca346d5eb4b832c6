#pragma once
// Which ALSA sequencer port the notes go to by themselves: one that makes
// sound. A port says what it is in its type; a synthesizer (FluidSynth,
// TiMidity, a wavetable on a sound card) declares one of the synthesizer or
// General MIDI kinds, while a controller's port or an interface's, which
// may have nothing behind it, is plain MIDI. Midi Through, PipeWire's
// bridge clients, the system client and our own client are never taken.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SequencerPort {
  int client = 0;
  int port = 0;
  std::string clientName;
  std::string portName;
  unsigned type = 0;        // SND_SEQ_PORT_TYPE_* bits
  unsigned capability = 0;  // SND_SEQ_PORT_CAP_* bits
};

// Writable by subscription, and open to connections made by others.
bool takesNotes(const SequencerPort& port);

// The first port, in the sequencer's order, that makes sound.
std::optional<std::size_t> automaticDestination(const std::vector<SequencerPort>& ports, int ownClient);

// The port the user named, as aconnect names it: the client by number, or
// by its name or the name's beginning (the first such client); the port by
// number or exact name, and with none the client's first that takes notes.
std::optional<std::size_t> namedDestination(const std::vector<SequencerPort>& ports, const std::string& client,
                                            const std::string& port, int ownClient);

}  // namespace platform
