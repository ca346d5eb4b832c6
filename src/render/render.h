#pragma once
// tonebell --render: the card file written to a MIDI file or a WAV, with no
// window and no sound server, as fast as it can be made.

#include <string>

namespace Render {

enum class Format { Midi, Wav };

// The exit statuses besides 0.
constexpr int kMissingCard = 1;
constexpr int kOutputFailed = 3;
constexpr int kMissingLineEnd = 62;  // the lines before it are in the file
constexpr int kCardUnreadable = 254;

// A failure is one line on stderr; answers the exit status.
int run(Format format, const std::string& outputPath, const std::string& cardPath);

}  // namespace Render
