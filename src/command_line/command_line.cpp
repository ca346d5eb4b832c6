/*
 * Turns the argument list into Options in one pass over a table of options. Each entry's function
 * writes into a shared State, and a failure is kept there as Action::Error with its text instead
 * of being thrown. Rules that join several options are checked after the loop, so their order on
 * the command line does not matter.
 */
#include "command_line/command_line.h"

#include <cctype>

#include "render/quoted.h"

namespace CommandLine {
namespace {

// The two flags tell an option that was given from a default value, which Options alone does not
// show.
struct State {
  Options options;
  bool outputGiven = false;
  bool cardGiven = false;
};

// Sets only the action and the text; the caller still has to return, or a later step could
// overwrite the error.
void fail(State& state, std::string error) {
  state.options.action = Action::Error;
  state.options.error = std::move(error);
}

// from names the source of the value, so the message tells a bad option from a bad environment
// variable.
void chooseOutput(State& state, const std::string& value, const std::string& from) {
  const auto choice = platform::parseOutputChoice(value);
  if (!choice) return fail(state, from + ": not a destination: " + quoted(value));
  state.options.output = *choice;
  state.outputGiven = true;
}

// The ending must be given in lower case, as only the name is lowered: "Tune.WAV" ends with
// ".wav". A name that is nothing but the ending does not count.
bool endsWith(const std::string& name, const std::string& ending) {
  if (name.size() <= ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
  }
  return true;
}

// The action and path are set only once the ending has chosen a format, so a refused name never
// leaves a render half set up.
void chooseRender(State& state, const std::string& path) {
  if (path.empty()) return fail(state, "--render needs a file: --render=FILE.mid or --render=FILE.wav");
  if (endsWith(path, ".wav"))
    state.options.renderFormat = RenderFormat::Wav;
  else if (endsWith(path, ".mid") || endsWith(path, ".midi"))
    state.options.renderFormat = RenderFormat::Midi;
  else
    return fail(state, "--render: " + quoted(path) + " should end in .mid or .wav");
  state.options.action = Action::Render;
  state.options.renderPath = path;
}

void chooseCard(State& state, const std::string& path) {
  if (path.empty()) return fail(state, "--card needs a file: --card=PATH");
  state.options.cardPath = path;
  state.cardGiven = true;
}

// One option: its long name, a short one or nullptr, the name of its value
// when it takes one (--name=VALUE or --name VALUE), and what it does.
struct Option {
  const char* name;
  const char* shortName;
  const char* valueName;
  // A plain function pointer: the lambdas in the table must stay without captures.
  void (*apply)(State& state, const std::string& value);
};

const Option options[] = {
    {"--help", "-h", nullptr, [](State& s, const std::string&) { s.options.action = Action::Help; }},
    {"--version", nullptr, nullptr, [](State& s, const std::string&) { s.options.action = Action::Version; }},
    {"--output", nullptr, "DEST", [](State& s, const std::string& v) { chooseOutput(s, v, "--output"); }},
    {"--list-outputs", nullptr, nullptr,
     [](State& s, const std::string&) { s.options.action = Action::ListOutputs; }},
    {"--render", nullptr, "FILE", chooseRender},
    {"--card", nullptr, "PATH", chooseCard},
};

bool printsAndExits(Action action) { return action == Action::Help || action == Action::Version; }

}  // namespace

// outputVariable is the text of TONEBELL_OUTPUT, or nullptr. It is read only when no --output was
// given and nothing is rendered, and a bad value there is an error too.
Options parse(const std::vector<std::string>& arguments, const char* outputVariable) {
  State state;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    // Without "=" the whole argument is the name. Only the first "=" splits, so --card=a=b.txt has
    // the value a=b.txt.
    const std::string name = argument.substr(0, equals);
    const Option* found = nullptr;
    // A short name is compared with the whole argument, so "-h=1" is an unknown option.
    for (const Option& option : options)
      if (name == option.name || (option.shortName && argument == option.shortName)) found = &option;
    if (!found) {
      if (argument.starts_with("-")) fail(state, "unknown option " + quoted(argument));
      else fail(state, "unexpected argument " + quoted(argument) + ": the tune is tonebell.txt in the current folder");
      return state.options;
    }
    std::string value;
    if (found->valueName && equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (found->valueName && i + 1 < arguments.size()) {
      // The next argument is taken as the value whatever it looks like, and the loop then skips
      // it.
      value = arguments[++i];
    } else if (found->valueName) {
      fail(state, "option '" + name + "' needs a " + found->valueName);
    } else if (equals != std::string::npos) {
      fail(state, "option '" + name + "' takes no value");
    }
    // Stops before apply, which could replace the error: --help=1 would otherwise end as
    // Action::Help.
    if (state.options.action == Action::Error) return state.options;
    found->apply(state, value);
    // Help and version end the parsing at once, so later arguments and the checks below the loop
    // are not looked at.
    if (state.options.action == Action::Error || printsAndExits(state.options.action)) return state.options;
  }
  // A window plays tonebell.txt of the folder it starts in, read anew at
  // each Lecture; another file is for rendering only.
  if (state.cardGiven && state.options.action != Action::Render) fail(state, "--card goes with --render");
  else if (!state.outputGiven && outputVariable && state.options.action != Action::Render)
    chooseOutput(state, outputVariable, "TONEBELL_OUTPUT");
  return state.options;
}

const char* usage() {
  return "Usage: tonebell [OPTION]...\n"
         "Plays tonebell.txt of the current folder as a melody of bells, in a window.\n"
         "\n"
         "  -h, --help           print this help and exit\n"
         "      --version        print the version and exit\n"
         "      --output=DEST    where the notes go (also TONEBELL_OUTPUT); DEST is\n"
         "                         auto      the ports, and a synthesizer found on the\n"
         "                                   ALSA sequencer; the built-in synthesizer\n"
         "                                   while nothing is connected (the default)\n"
         "                         synth     the built-in synthesizer only\n"
         "                         none      nowhere: play silently\n"
         "                         alsa:CLIENT[:PORT]  connect to that sequencer port\n"
         "                         jack:CLIENT:PORT    connect to that JACK port\n"
         "      --list-outputs   print the destinations found, * before auto's, and exit\n"
         "      --render=FILE    write the tune to FILE, with no window: a MIDI file\n"
         "                       (FILE.mid) or a WAV of the built-in synthesizer (FILE.wav)\n"
         "      --card=PATH      with --render: the card file to read, not tonebell.txt\n";
}

// TONEBELL_VERSION must be defined as a string literal, since the compiler joins it to its
// neighbours.
const char* version() { return "tonebell " TONEBELL_VERSION "\n"; }

}  // namespace CommandLine
