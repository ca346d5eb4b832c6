/*
 * Turns the user's output setting into a kind with a client and port, and back into text that
 * reads as it was typed, since parsing splits at the same colons that printing puts in.
 */
#include "platform/midi/output_choice.h"

namespace platform {

std::string OutputChoice::text() const {
  switch (kind) {
    case Kind::Auto: return "auto";
    case Kind::Synth: return "synth";
    case Kind::None: return "none";
    case Kind::Alsa: return "alsa:" + client + (port.empty() ? "" : ":" + port);
    case Kind::Jack: return "jack:" + client + ":" + port;
  }
  return {};
}

std::optional<OutputChoice> parseOutputChoice(const std::string& text) {
  using Kind = OutputChoice::Kind;
  if (text == "auto") return OutputChoice{Kind::Auto, {}, {}};
  if (text == "synth") return OutputChoice{Kind::Synth, {}, {}};
  if (text == "none") return OutputChoice{Kind::None, {}, {}};
  const bool alsa = text.starts_with("alsa:");
  if (!alsa && !text.starts_with("jack:")) return std::nullopt;
  // Both prefixes are five characters long, so one offset serves: "jack:synth:in:1" leaves
  // "synth:in:1", which splits into client "synth" and port "in:1".
  const std::string address = text.substr(5);
  const std::size_t colon = address.find(':');
  // With no colon the count is npos, which takes the whole address as the client.
  OutputChoice choice{alsa ? Kind::Alsa : Kind::Jack, address.substr(0, colon), {}};
  if (colon != std::string::npos) choice.port = address.substr(colon + 1);
  if (choice.client.empty()) return std::nullopt;
  // A colon promises a port, so "alsa:128:" is refused although "alsa:128" passes.
  if (colon != std::string::npos && choice.port.empty()) return std::nullopt;
  if (!alsa && choice.port.empty()) return std::nullopt;
  return choice;
}

}  // namespace platform
