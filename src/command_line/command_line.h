#pragma once
// The real program's command line. The program itself reads none; the
// options choose what the platform under it does, or print and exit, or
// write the tune to a file instead of opening the window.

#include <functional>
#include <string>
#include <vector>

#include "platform/midi/output_choice.h"
#include "tune/note_settings.h"

namespace CommandLine {

enum class Action {
  Run,          // open the window and run the program
  Help,         // print the usage on stdout, exit 0
  Version,      // print the version on stdout, exit 0
  ListOutputs,  // print the MIDI destinations on stdout, exit 0
  Render,       // write the card file to renderPath, with no window
  Error,        // print error and where help is on stderr, exit 2
};

enum class RenderFormat { Midi, Wav, Svg };  // by the name's ending: .mid or .midi, .wav, .svg

struct Options {
  Action action = Action::Run;
  platform::OutputChoice output;  // --output, else TONEBELL_OUTPUT, else auto
  // --program, --channel, --note-length, --transpose, else TONEBELL_PROGRAM,
  // TONEBELL_CHANNEL, TONEBELL_NOTE_LENGTH, TONEBELL_TRANSPOSE, else the bells.
  NoteSettings notes;
  bool notesChosen = false;  // by any of them
  std::string renderPath;
  RenderFormat renderFormat = RenderFormat::Midi;
  std::string cardPath = "tonebell.txt";
  bool cardGiven = false;  // by --card
  std::string error;  // one line, for Action::Error, its values escaped
};

// The value of an environment variable, or nullptr when it is not set.
using Variables = std::function<const char*(const char* name)>;

// The arguments without the program's name.
Options parse(const std::vector<std::string>& arguments, const Variables& variables);
// The same where TONEBELL_OUTPUT alone may be set: outputVariable, or
// nullptr when it is not.
Options parse(const std::vector<std::string>& arguments, const char* outputVariable = nullptr);
const char* usage();
const char* version();

}  // namespace CommandLine
