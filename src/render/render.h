#pragma once
// tonebell --render: the card file written to a MIDI file, a WAV or a piano
// roll (SVG), with no window and no sound server, as fast as it can be made.

#include <string>

#include "tune/note_settings.h"

namespace Render {

enum class Format { Midi, Wav, Svg };

// What the command line adds to a render; the defaults render the card as
// Lecture plays it, into a file that says nothing more.
struct Settings {
  NoteSettings notes;
  bool trackNamed = false;  // the MIDI file's track takes the card file's name
  bool summary = false;   // once the file is written, one line on stderr about it
};

// The exit statuses besides 0.
constexpr int kMissingCard = 1;
constexpr int kOutputFailed = 3;
constexpr int kMissingLineEnd = 62;  // the lines before it are in the file
constexpr int kCardUnreadable = 254;

// A failure is one line on stderr; answers the exit status.
int run(Format format, const std::string& outputPath, const std::string& cardPath, const Settings& settings = {});

}  // namespace Render
