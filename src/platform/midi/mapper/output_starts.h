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
std::optional<std::string> destinationError(const OutputStarts& starts, OutputChoice::Kind kind);

// Every output is done, none sounds and none failed on its own line: the
// user hears nothing and must be told so, once.
bool playsSilently(const OutputStarts& starts, OutputChoice::Kind kind);

}  // namespace platform
