#pragma once
// The real program's command line. The program itself reads none; the
// options choose what the platform under it does, or print and exit, or
// write the tune to a file instead of opening the window.

#include <string>
#include <vector>

namespace CommandLine {

enum class Action {
  Run,      // open the window and run the program
  Help,     // print the usage on stdout, exit 0
  Version,  // print the version on stdout, exit 0
  Render,   // write the card file to renderPath, with no window
  Error,    // print error and the usage on stderr, exit 2
};

enum class RenderFormat { Midi, Wav };  // by the name's ending: .mid or .midi, .wav

struct Options {
  Action action = Action::Run;
  std::string error;  // one line, for Action::Error
  std::string renderPath;
  RenderFormat renderFormat = RenderFormat::Midi;
  std::string cardPath = "tonebell.txt";
};

Options parse(const std::vector<std::string>& arguments);  // without the program's name
const char* usage();
const char* version();

}  // namespace CommandLine
