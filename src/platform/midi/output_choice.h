#pragma once
// Where the MIDI mapper sends the notes, as the user chooses it:
//   auto                 the ports, the ALSA one connected to a synthesizer
//                        that it finds, the built-in synthesizer while
//                        neither port has a connection
//   synth                the built-in synthesizer only
//   none                 nowhere: the program plays silently
//   alsa:CLIENT[:PORT]   as auto, the ALSA port connected to that port
//   jack:CLIENT:PORT     as auto, the JACK port connected to that port
// Clients and ports go by name or number, as aconnect -l and jack_lsp show
// them; a name ends at its first colon, so a port's name may hold colons.

#include <optional>
#include <string>

namespace platform {

struct OutputChoice {
  enum class Kind { Auto, Synth, None, Alsa, Jack };
  Kind kind = Kind::Auto;
  std::string client;
  std::string port;  // empty for alsa:CLIENT: its first port that takes notes

  std::string text() const;  // as the user would write it
};

std::optional<OutputChoice> parseOutputChoice(const std::string& text);

}  // namespace platform
