/*
 * Picks the sequencer port that notes go to from a list the caller has already read; nothing here
 * talks to the sequencer. automaticDestination goes by port type and skips certain clients, while
 * namedDestination resolves the client first and then looks for a port among that client's own.
 * Both accept only ports that pass takesNotes, and both return an index into the given list, valid
 * only for that list.
 */
#include "platform/midi/mapper/destination.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr unsigned soundingTypes = SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_SYNTHESIZER |
                                   SND_SEQ_PORT_TYPE_MIDI_GM | SND_SEQ_PORT_TYPE_MIDI_GS |
                                   SND_SEQ_PORT_TYPE_MIDI_XG | SND_SEQ_PORT_TYPE_MIDI_GM2 |
                                   SND_SEQ_PORT_TYPE_MIDI_MT32 | SND_SEQ_PORT_TYPE_SAMPLE;

// At most five digits, which keeps std::stoi from overflowing; longer digit strings are treated as
// names.
bool isNumber(const std::string& text) {
  return !text.empty() && text.size() < 6 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Text that reads as a number is compared only as one, so a port whose name is "1" isn't found by
// that name.
bool names(const std::string& text, int number, const std::string& name) {
  return isNumber(text) ? std::stoi(text) == number : text == name;
}

// Applies to the automatic choice alone: a user may still name Midi Through.
bool neverTaken(const SequencerPort& port, int ownClient) {
  return port.client == ownClient || port.client == SND_SEQ_CLIENT_SYSTEM || port.clientName == "Midi Through" ||
         port.clientName.starts_with("PipeWire-");
}

// As alsa-lib's snd_seq_parse_address reads a client, so that aconnect and
// aplaymidi -p name the same one: a number, or else the first client in
// the sequencer's order whose name begins with the text.
std::optional<int> namedClient(const std::vector<SequencerPort>& ports, const std::string& client) {
  // Not checked against the list: an unknown number simply matches no port later.
  if (isNumber(client)) return std::stoi(client);
  for (const SequencerPort& p : ports)
    if (p.clientName.starts_with(client)) return p.client;
  return std::nullopt;
}

}  // namespace

bool takesNotes(const SequencerPort& port) {
  const unsigned needed = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
  // Both write bits must be set, as one alone doesn't allow a subscription that delivers events.
  return (port.capability & needed) == needed && !(port.capability & SND_SEQ_PORT_CAP_NO_EXPORT);
}

std::optional<std::size_t> automaticDestination(const std::vector<SequencerPort>& ports, int ownClient) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const SequencerPort& port = ports[i];
    if (takesNotes(port) && (port.type & soundingTypes) && !neverTaken(port, ownClient)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> namedDestination(const std::vector<SequencerPort>& ports, const std::string& client,
                                            const std::string& port, int ownClient) {
  const std::optional<int> number = namedClient(ports, client);
  if (!number || *number == ownClient) return std::nullopt;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const SequencerPort& p = ports[i];
    // Ports that can't take notes are passed over before names are compared, so they never hide a
    // usable port of the same name.
    if (p.client != *number || !takesNotes(p)) continue;
    if (port.empty() || names(port, p.port, p.portName)) return i;
  }
  return std::nullopt;
}

}  // namespace platform
