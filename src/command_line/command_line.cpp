#include "command_line/command_line.h"

#include <cctype>
#include <optional>

namespace CommandLine {
namespace {

Options failed(std::string error) {
  Options options;
  options.action = Action::Error;
  options.error = std::move(error);
  return options;
}

bool endsWith(const std::string& name, const std::string& ending) {
  if (name.size() <= ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
  }
  return true;
}

// The value of --NAME=VALUE, empty for a bare --NAME; nothing for another argument.
std::optional<std::string> valueOf(const std::string& argument, const std::string& name) {
  if (argument == name) return std::string();
  if (!argument.starts_with(name + "=")) return std::nullopt;
  return argument.substr(name.size() + 1);
}

}  // namespace

Options parse(const std::vector<std::string>& arguments) {
  Options options;
  bool cardGiven = false;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.action = Action::Help;
      return options;
    }
    if (argument == "--version") {
      options.action = Action::Version;
      return options;
    }
    if (const auto path = valueOf(argument, "--render")) {
      if (path->empty()) return failed("--render needs a file: --render=FILE.mid or --render=FILE.wav");
      if (endsWith(*path, ".wav"))
        options.renderFormat = RenderFormat::Wav;
      else if (endsWith(*path, ".mid") || endsWith(*path, ".midi"))
        options.renderFormat = RenderFormat::Midi;
      else
        return failed("--render: '" + *path + "' should end in .mid or .wav");
      options.action = Action::Render;
      options.renderPath = *path;
      continue;
    }
    if (const auto path = valueOf(argument, "--card")) {
      if (path->empty()) return failed("--card needs a file: --card=PATH");
      options.cardPath = *path;
      cardGiven = true;
      continue;
    }
    if (argument.starts_with("-")) return failed("unknown option '" + argument + "'");
    return failed("unexpected argument '" + argument + "': the tune is tonebell.txt in the current folder");
  }
  // A window plays tonebell.txt of the folder it starts in, read anew at
  // each Lecture; another file is for rendering only.
  if (cardGiven && options.action != Action::Render) return failed("--card goes with --render");
  return options;
}

const char* usage() {
  return "Usage: tonebell [OPTION]\n"
         "Plays tonebell.txt of the current folder as a melody of bells, in a window.\n"
         "\n"
         "  -h, --help         print this help and exit\n"
         "      --version      print the version and exit\n"
         "      --render=FILE  write the tune to FILE, with no window: a MIDI file\n"
         "                     (FILE.mid) or a WAV of the built-in synthesizer (FILE.wav)\n"
         "      --card=PATH    with --render: the card file to read, not tonebell.txt\n";
}

const char* version() { return "tonebell " TONEBELL_VERSION "\n"; }

}  // namespace CommandLine
