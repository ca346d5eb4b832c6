/*
 * Turns the argument list into one Options value through a table of options, each row holding a
 * name, an action and a function that stores the value. parse walks the arguments once, findOption
 * picks the row, and the row's function writes into a shared State. What depends on the whole line
 * waits for settle, which runs last and also fills in from the environment variables what no
 * option gave. An error travels as Action::Error inside the options, so each step that can fail is
 * followed by a test of the action or a return.
 */
#include "command_line/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "command_line/long_option_match.h"
#include "platform/quoted.h"

namespace CommandLine {
namespace {

// Declared ahead because State keeps pointers to options while an option's apply takes a State.
struct Option;

// The options that choose the notes, each also read from a variable.
enum NoteChoice { Program, Channel, NoteLength, Transpose, NoteChoices };

// What parse gathers while reading. The flags beside options record what the command line itself
// set, which the defaults inside options could not tell settle.
struct State {
  Options options;
  bool outputGiven = false;
  std::array<bool, NoteChoices> noteGiven{};
  std::vector<const Option*> actions;  // the actions asked for, each once, in order
  std::vector<std::string> operands;
};

// Overwrites any earlier error, so callers must stop after the first one for its message to be the
// one shown.
void fail(State& state, std::string error) {
  state.options.action = Action::Error;
  state.options.error = std::move(error);
}

// from is the option or variable the value came from, so that the message points at the right
// place.
void chooseOutput(State& state, const std::string& value, const std::string& from) {
  const auto choice = platform::parseOutputChoice(value);
  if (!choice) return fail(state, from + ": not a destination: " + quoted(value));
  state.options.output = *choice;
  // Set only once the value is accepted; settle then leaves TONEBELL_OUTPUT unread.
  state.outputGiven = true;
}

// A whole number in decimal, a sign allowed, nothing around it; nothing
// when out of [lowest, highest].
std::optional<int> numberIn(const std::string& text, int lowest, int highest) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars takes a minus but no plus, so the plus is skipped here. "+5" gives 5, while
  // "+-5" keeps its plus and is refused, as is a lone "+".
  if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
  long long value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // end must reach last, or "12x" would pass as 12. The range is tested on the long long, before
  // the cast to int could cut it.
  if (first == last || error != std::errc() || end != last || value < lowest || value > highest) return std::nullopt;
  return static_cast<int>(value);
}

// One note setting as both the command line and the environment reach it. set returns false and
// leaves the notes as they were when the value is refused.
struct NoteOption {
  const char* variable;
  const char* wanted;  // what a value must be, for the error
  bool (*set)(NoteSettings& notes, const std::string& value);
};

// Indexed by NoteChoice, so the rows must stay in the order of that enum.
const NoteOption noteOptions[NoteChoices] = {
    {"TONEBELL_PROGRAM", "a program from 1 to 128, or none",
     [](NoteSettings& notes, const std::string& value) {
       // An empty program stands for none; a later number fills it again.
       if (value == "none") {
         notes.program.reset();
         return true;
       }
       const auto program = numberIn(value, 1, 128);
       // Users count from 1 and the settings from 0: 15 is stored as 14, 128 as 127.
       if (program) notes.program = std::uint8_t(*program - 1);
       return program.has_value();
     }},
    {"TONEBELL_CHANNEL", "a channel from 1 to 16",
     [](NoteSettings& notes, const std::string& value) {
       const auto channel = numberIn(value, 1, 16);
       if (channel) notes.channel = std::uint8_t(*channel - 1);
       return channel.has_value();
     }},
    {"TONEBELL_NOTE_LENGTH", "a length from 20 to 2000 ms",
     [](NoteSettings& notes, const std::string& value) {
       // The bounds come from NoteSettings but the text above spells them out, so a change there
       // must be made in the text too.
       const auto millis =
           numberIn(value, int(NoteSettings::kShortestNoteMillis), int(NoteSettings::kLongestNoteMillis));
       if (millis) notes.noteMillis = std::uint32_t(*millis);
       return millis.has_value();
     }},
    {"TONEBELL_TRANSPOSE", "a number of semitones from -127 to 127",
     [](NoteSettings& notes, const std::string& value) {
       const auto semitones = numberIn(value, -NoteSettings::kWidestTranspose, NoteSettings::kWidestTranspose);
       if (semitones) notes.transpose = *semitones;
       return semitones.has_value();
     }},
};

// Used for options during the reading and for variables in settle; both go through the same check
// and set notesChosen.
void chooseNotes(State& state, NoteChoice choice, const std::string& value, const std::string& from) {
  const NoteOption& option = noteOptions[choice];
  if (!option.set(state.options.notes, value))
    return fail(state, from + ": not " + option.wanted + ": " + quoted(value));
  state.noteGiven[choice] = true;
  state.options.notesChosen = true;
}

// ending must be in lower case, since only the name is lowered: "TUNE.WAV" ends with ".wav". A
// name that is nothing but the ending does not count.
bool endsWith(const std::string& name, const std::string& ending) {
  if (name.size() <= ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can be, hence the cast.
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
  }
  return true;
}

// The format follows from the file's ending alone, and the path is stored only when that ending is
// known.
void chooseRender(State& state, const std::string& path) {
  if (path.empty()) return fail(state, "--render needs a file: --render=FILE.mid or --render=FILE.wav, or FILE.svg");
  if (endsWith(path, ".wav"))
    state.options.renderFormat = RenderFormat::Wav;
  else if (endsWith(path, ".mid") || endsWith(path, ".midi"))
    state.options.renderFormat = RenderFormat::Midi;
  else if (endsWith(path, ".svg"))
    state.options.renderFormat = RenderFormat::Svg;
  else
    return fail(state, "--render: " + quoted(path) + " should end in .mid or .wav, or .svg for a piano roll");
  state.options.renderPath = path;
}

void chooseCard(State& state, const std::string& path) {
  if (path.empty()) return fail(state, "--card needs a file: --card=PATH");
  state.options.cardPath = path;
  // cardPath has a default, so this flag is what tells settle that --card was used without a
  // render.
  state.options.cardGiven = true;
}

// One option: its long name, a short one or nullptr, the name of its value
// when it takes one (--name=VALUE or --name VALUE), the action it asks for
// (Run: none) and what else it does.
struct Option {
  const char* name;
  const char* shortName;
  // A nullptr here also makes parse refuse "--name=VALUE".
  const char* valueName;
  Action action;
  void (*apply)(State& state, const std::string& value);
};

// Fills the apply column, so that parse can call it without testing for nullptr.
void nothingElse(State&, const std::string&) {}

// longNames keeps this order and findOption uses its indexes here. Each name must begin with "--",
// because two characters are cut off without a look.
const Option options[] = {
    {"--help", "-h", nullptr, Action::Help, nothingElse},
    {"--version", nullptr, nullptr, Action::Version, nothingElse},
    {"--output", nullptr, "DEST", Action::Run, [](State& s, const std::string& v) { chooseOutput(s, v, "--output"); }},
    {"--list-outputs", nullptr, nullptr, Action::ListOutputs, nothingElse},
    {"--render", nullptr, "FILE", Action::Render, chooseRender},
    {"--card", nullptr, "PATH", Action::Run, chooseCard},
    {"--program", nullptr, "N", Action::Run,
     [](State& s, const std::string& v) { chooseNotes(s, Program, v, "--program"); }},
    {"--channel", nullptr, "N", Action::Run,
     [](State& s, const std::string& v) { chooseNotes(s, Channel, v, "--channel"); }},
    {"--note-length", nullptr, "MS", Action::Run,
     [](State& s, const std::string& v) { chooseNotes(s, NoteLength, v, "--note-length"); }},
    {"--transpose", nullptr, "N", Action::Run,
     [](State& s, const std::string& v) { chooseNotes(s, Transpose, v, "--transpose"); }},
};

// The long names without their "--", for the matching.
const std::vector<std::string_view>& longNames() {
  // Built once, on the first call; the views stay valid because they point into string literals.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const Option& option : options) all.push_back(std::string_view(option.name).substr(2));
    return all;
  }();
  return names;
}

// The option an argument that begins with "-" names: a long one by its name
// or by a beginning no other option shares; nullptr after saying why not.
const Option* findOption(State& state, const std::string& argument) {
  if (!argument.starts_with("--")) {
    // A short option must be the whole argument: "-h" is found, "-hx" is unknown.
    for (const Option& option : options)
      if (option.shortName && argument == option.shortName) return &option;
    fail(state, "unknown option " + quoted(argument));
    return nullptr;
  }
  // For "--card=x" the "=" is at 6, so 4 characters are taken: "card". Without "=", npos - 2 is
  // still far beyond the end and substr stops at the end of the argument.
  const std::string_view name = std::string_view(argument).substr(2, argument.find('=') - 2);
  const LongOptionMatch match = matchLongOption(name, longNames());
  if (match.found) return &options[*match.found];
  if (match.candidates.empty()) {
    fail(state, "unknown option " + quoted(argument));
    return nullptr;
  }
  std::string possible;
  // "--c" begins two names and lists " --card --channel"; "--p" begins one and never gets here.
  for (const std::size_t candidate : match.candidates) possible += std::string(" ") + options[candidate].name;
  fail(state, "ambiguous option " + quoted(argument) + "; possibilities:" + possible);
  return nullptr;
}

// What cannot be told before every option is read: two actions, an
// argument the program does not take, a card file without a render; then
// the variables of the options not given.
void settle(State& state, const Variables& variables) {
  // A repeated --render is in the list once, so it is no conflict; --render with --list-outputs
  // is.
  if (state.actions.size() > 1)
    return fail(state, std::string(state.actions[0]->name) + " and " + state.actions[1]->name +
                           " do not go together: one action at a time");
  // Kept in a local because options.action is still Run until the operands have been checked.
  const Action action = state.actions.empty() ? Action::Run : state.actions.front()->action;
  if (!state.operands.empty()) {
    const char* why = action == Action::Render        ? ": another card file is given with --card=PATH"
                      : action == Action::ListOutputs ? ": --list-outputs takes none"
                                                      : ": the tune is tonebell.txt in the current folder";
    return fail(state, "unexpected argument " + quoted(state.operands.front()) + why);
  }
  // Stored before the checks below, since a fail in any of them must replace it with Error.
  state.options.action = action;
  // A window plays tonebell.txt of the folder it starts in, read anew at
  // each Lecture; another file is for rendering only.
  if (state.options.cardGiven && action != Action::Render) return fail(state, "--card goes with --render");
  // A render sends nothing to a destination, so a bad TONEBELL_OUTPUT does not stop it.
  if (!state.outputGiven && action != Action::Render)
    if (const char* value = variables("TONEBELL_OUTPUT")) chooseOutput(state, value, "TONEBELL_OUTPUT");
  // A render plays the notes as the window would.
  for (int choice = 0; choice < NoteChoices && state.options.action != Action::Error; ++choice) {
    const char* name = noteOptions[choice].variable;
    if (const char* value = variables(name); value && !state.noteGiven[choice])
      chooseNotes(state, NoteChoice(choice), value, name);
  }
}

}  // namespace

// As getopt_long reads them: in order, options and arguments mixed; the
// first error, --help or --version ends the reading; "--" ends the options.
// A repeated option's last value counts.
Options parse(const std::vector<std::string>& arguments, const Variables& variables) {
  State state;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" counts as an operand, and so does everything after "--".
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      state.operands.push_back(argument);
      continue;
    }
    const Option* found = findOption(state, argument);
    if (!found) return state.options;
    // Only the first "=" splits, so a value may hold more of them.
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    std::string value;
    if (found->valueName && equals != std::string::npos) {
      // "--card=" gives an empty value here, which chooseCard then refuses; the next argument is
      // not taken in its place.
      value = argument.substr(equals + 1);
    } else if (found->valueName && i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like, so "--transpose -24" works. The index
      // moves on so that it is not read again as an option.
      value = arguments[++i];
    } else if (found->valueName) {
      fail(state, std::string("option '") + found->name + "' needs a " + found->valueName);
      return state.options;
    } else if (equals != std::string::npos) {
      fail(state, std::string("option '") + found->name + "' takes no value");
      return state.options;
    }
    // Returning here skips settle, so "--render=a.mid --help" prints the help and no variable is
    // read. "--help=x" has already failed above.
    if (found->action == Action::Help || found->action == Action::Version) {
      state.options.action = found->action;
      return state.options;
    }
    found->apply(state, value);
    if (state.options.action == Action::Error) return state.options;
    // Options are compared by their address in the table, which is the same however the name was
    // shortened.
    const bool newAction = std::find(state.actions.begin(), state.actions.end(), found) == state.actions.end();
    if (found->action != Action::Run && newAction) state.actions.push_back(found);
  }
  settle(state, variables);
  return state.options;
}

// Answers nullptr for the other variables, so the note settings can come from the arguments only.
Options parse(const std::vector<std::string>& arguments, const char* outputVariable) {
  return parse(arguments, [outputVariable](const char* name) {
    return std::string_view(name) == "TONEBELL_OUTPUT" ? outputVariable : nullptr;
  });
}

// The ranges are written out by hand and must be kept in step with noteOptions and the options
// table.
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
         "                       (FILE.mid), a WAV of the built-in synthesizer (FILE.wav)\n"
         "                       or a piano roll to see in a browser (FILE.svg)\n"
         "      --card=PATH      with --render: the card file to read, not tonebell.txt\n"
         "                       (a MIDI file's track then takes its name)\n"
         "\n"
         "The notes, in the window and with --render alike; each option is also a\n"
         "variable (TONEBELL_PROGRAM, TONEBELL_CHANNEL, TONEBELL_NOTE_LENGTH,\n"
         "TONEBELL_TRANSPOSE):\n"
         "      --program=N      the instrument, 1 to 128 as synthesizers number them\n"
         "                       (15, tubular bells, by default), or none: no program\n"
         "                       change, the destination keeps its own\n"
         "      --channel=N      the MIDI channel, 1 to 16 (1)\n"
         "      --note-length=MS how long each note lasts, 20 to 2000 ms (165)\n"
         "      --transpose=N    semitones up or down, -127 to 127 (0); a note taken\n"
         "                       past 0 or 127 comes back by octaves\n"
         "\n"
         "Examples:\n"
         "  tonebell --program=1 --channel=2     a piano, beside a part on channel 1\n"
         "  tonebell --note-length=100 --transpose=-24    faster, two octaves down\n"
         "  tonebell --render=tune.svg           a piano roll to open in a browser\n";
}

// The pieces are joined at compile time, so TONEBELL_VERSION must be defined as a string literal.
const char* version() { return "tonebell " TONEBELL_VERSION "\n"; }

}  // namespace CommandLine
