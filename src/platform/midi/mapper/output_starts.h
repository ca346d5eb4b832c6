#pragma once
// How the mapper's outputs started: one record each, filled by the output's
// own thread once its start is over. Whether the program may go on, and
// whether to say that nothing sounds, are read from these records alone.

#include <optional>
#include <string>

#include "platform/midi/output_choice.h"

namespace platform {

struct OutputStart {
  bool done = false;    // its start is over, whatever came of it
  bool sounds = false;  // connected to a destination, or the synthesizer plays
  std::optional<std::string> error;  // a destination the user named, not reached
  bool open = false;    // a port: there for a patchbay to connect
  std::optional<std::string> lack;  // left out: no memory, no thread, no server it can ask
};

struct OutputStarts {
  OutputStart alsa, jack, synth;
};

// The records' first state for a choice: an output the choice does not use
// is done from the start.
OutputStarts startsFor(OutputChoice::Kind kind);

bool allStarted(const OutputStarts& starts);

// A named destination (alsa:..., jack:...) has been looked for.
bool destinationDone(const OutputStarts& starts, OutputChoice::Kind kind);

// A named destination whose output was left out is not reached either.
std::optional<std::string> destinationError(const OutputStarts& starts, OutputChoice::Kind kind);

// The one line to say once every start is over, if any: that nothing
// sounds, or which output was left out and what plays without it. A named
// destination not reached has a line of its own; None asked for silence.
std::optional<std::string> startNotice(const OutputStarts& starts, OutputChoice::Kind kind);

}  // namespace platform
