#include "command_line/command_line.h"

namespace CommandLine {
namespace {

Options failed(std::string error) {
  Options options;
  options.action = Action::Error;
  options.error = std::move(error);
  return options;
}

}  // namespace

Options parse(const std::vector<std::string>& arguments) {
  Options options;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.action = Action::Help;
      return options;
    }
    if (argument == "--version") {
      options.action = Action::Version;
      return options;
    }
    if (argument.starts_with("-")) return failed("unknown option '" + argument + "'");
    return failed("unexpected argument '" + argument + "': the tune is tonebell.txt in the current folder");
  }
  return options;
}

const char* usage() {
  return "Usage: tonebell [OPTION]\n"
         "Plays tonebell.txt of the current folder as a melody of bells, in a window.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n";
}

const char* version() { return "tonebell " TONEBELL_VERSION "\n"; }

}  // namespace CommandLine
