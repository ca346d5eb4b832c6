// The real program's options: what each asks for, and the errors that end
// the program with status 2 before any window opens.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string_view>

#include "command_line/command_line.h"
#include "command_line/long_option_match.h"

namespace {

using CommandLine::Action;
using Kind = platform::OutputChoice::Kind;

// Each row pairs an argument list with one action, and many rows differ by a single detail.
// "--rendered=tune.mid" fails because a name may be cut short but not run on, "--render=.wav"
// because nothing stands before the ending, and "--card=song.txt" because no --render goes with
// it. The order of arguments counts only where one of them ends the reading: "--help" before
// "--bogus" is Help, but a bad --output before "--help" is Error.
TEST(CommandLine, ChoosesTheAction) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
  };
  const Case cases[] = {
      {{}, Action::Run},
      {{"--help"}, Action::Help},
      {{"-h"}, Action::Help},
      {{"--version"}, Action::Version},
      {{"--list-outputs"}, Action::ListOutputs},
      {{"--output=synth"}, Action::Run},
      {{"--output", "none"}, Action::Run},
      {{"--bogus"}, Action::Error},
      {{"tonebell.txt"}, Action::Error},
      {{"--help", "--bogus"}, Action::Help},
      {{"--render=tune.mid"}, Action::Render},
      {{"--render=tune.wav", "--card=song.txt"}, Action::Render},
      {{"--card=song.txt", "--render=tune.wav"}, Action::Render},
      {{"--render=tune.txt"}, Action::Error},
      {{"--render=.wav"}, Action::Error},
      {{"--render="}, Action::Error},
      {{"--render"}, Action::Error},
      {{"--render=tune.mid", "--card="}, Action::Error},
      {{"--card=song.txt"}, Action::Error},
      {{"--rendered=tune.mid"}, Action::Error},
      {{"--output=nowhere", "--help"}, Action::Error},
      {{"--output"}, Action::Error},
      {{"--output="}, Action::Error},
      {{"--help=yes"}, Action::Error},
      {{"--outputs=synth"}, Action::Error},
  };
  // Two things are checked for each row: the action, and that the error text is empty exactly when
  // the action is not Error. A parse that fails silently, or one that succeeds and leaves a
  // message behind, fails here.
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments);
    // Element 0 of an empty list may not be read, so the row without arguments gets a label of its
    // own.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(options.action, c.action) << shown;
    EXPECT_EQ(options.error.empty(), c.action != Action::Error) << shown;
  }
}

// As getopt_long reads them: options and arguments in any order, the first
// error, --help or --version ending the reading, "--" ending the options,
// one action at a time, and no argument the program does not take.
TEST(CommandLine, ReadsTheLineAsGnuProgramsDo) {
  using CommandLine::RenderFormat;
  // A row gives the whole line, the action and, for an error, a piece of its message. The piece is
  // searched for anywhere in the text, so it may stop early where the message goes on, as the list
  // of possibilities for "--=x" may.
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    // A row that leaves this out still passes the search below: find("") gives 0, which is never
    // npos.
    const char* said = "";  // a part of the error
  };
  const Case cases[] = {
      // Two actions together, in either order; one given twice is one.
      {{"--list-outputs", "--render=x.mid"}, Action::Error, "--list-outputs and --render do not go together"},
      {{"--render=x.mid", "--list-outputs"}, Action::Error, "--render and --list-outputs do not go together"},
      {{"--list-outputs", "--list-outputs"}, Action::ListOutputs},
      {{"--render=a.mid", "--render=b.wav"}, Action::Render},
      // --help and --version win over every action and argument.
      {{"--version", "extra"}, Action::Version},
      {{"extra", "--version"}, Action::Version},
      {{"--render=a.mid", "--help"}, Action::Help},
      {{"--list-outputs", "--render=a.mid", "--version"}, Action::Version},
      {{"--help", "--version"}, Action::Help},
      {{"--version", "--help"}, Action::Version},
      {{"--help", "--render=a.txt"}, Action::Help},
      // ... but an error before them is read first, and a value is a value.
      {{"--bogus", "--help"}, Action::Error, "unknown option \"--bogus\""},
      {{"--output", "--help"}, Action::Error, "not a destination: \"--help\""},
      // An argument the program does not take, after every action alike.
      {{"extra"}, Action::Error, "unexpected argument \"extra\": the tune is tonebell.txt"},
      {{"--output=synth", "extra"}, Action::Error, "unexpected argument \"extra\""},
      {{"--list-outputs", "extra"}, Action::Error, "unexpected argument \"extra\": --list-outputs takes none"},
      {{"extra", "--list-outputs"}, Action::Error, "unexpected argument \"extra\""},
      {{"--render=a.mid", "extra"}, Action::Error, "unexpected argument \"extra\": another card file is given with"},
      {{"-"}, Action::Error, "unexpected argument \"-\""},
      // "--" ends the options.
      {{"--"}, Action::Run},
      {{"--render=a.mid", "--"}, Action::Render},
      {{"--", "--help"}, Action::Error, "unexpected argument \"--help\""},
      {{"--", "--render=a.mid"}, Action::Error, "unexpected argument \"--render=a.mid\""},
      {{"--output", "--"}, Action::Error, "not a destination: \"--\""},
      // A long option by any beginning no other shares; the errors name it whole.
      {{"--he"}, Action::Help},
      {{"--h"}, Action::Help},
      {{"--vers"}, Action::Version},
      {{"--list"}, Action::ListOutputs},
      {{"--rend=a.mid"}, Action::Render},
      {{"--r", "a.wav"}, Action::Render},
      {{"--out=none", "--ca=song.txt"}, Action::Error, "--card goes with --render"},
      {{"--he=x"}, Action::Error, "option '--help' takes no value"},
      {{"--ren"}, Action::Error, "option '--render' needs a FILE"},
      {{"--outputs=synth"}, Action::Error, "unknown option \"--outputs=synth\""},
      {{"--=x"}, Action::Error,
       "ambiguous option \"--=x\"; possibilities: --help --version --output --list-outputs --render --card"},
  };
  // The arguments are joined for the failure message, since many rows here share their first
  // argument and differ only in what follows it. The error is printed with the action, so that a
  // row refused by mistake says why.
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(options.action, c.action) << shown << options.error;
    EXPECT_NE(options.error.find(c.said), std::string::npos) << shown << options.error;
  }
  // The table above sees only the action, so this line checks where the values end up. Shortened
  // names are used with both ways of giving a value: "--out=none" carries it after the "=", while
  // "--ren" takes the next argument, "a.wav". Each value has to reach the field of the whole
  // option, as if the name had been written out.
  const auto prefixed = CommandLine::parse({"--out=none", "--ren", "a.wav", "--ca=song.txt"});
  EXPECT_EQ(prefixed.output.text(), "none");
  EXPECT_EQ(prefixed.renderFormat, RenderFormat::Wav);
  EXPECT_EQ(prefixed.renderPath, "a.wav");
  EXPECT_EQ(prefixed.cardPath, "song.txt");
  // Giving one action twice is no conflict, but a single path is kept: "b.wav" replaces "a.mid".
  EXPECT_EQ(CommandLine::parse({"--render=a.mid", "--render=b.wav"}).renderPath, "b.wav") << "the last counts";
}

// getopt_long's rule: the whole name first, else the one option it begins.
TEST(LongOptionMatch, TheWholeNameElseTheOnlyOneItBegins) {
  // The names are chosen to overlap: "list" is itself the beginning of "list-outputs", and "lines"
  // shares "li" with both. The numbers expected below are positions in this list, so changing its
  // order changes the results.
  const std::vector<std::string_view> names = {"list", "list-outputs", "lines", "card"};
  struct Case {
    const char* name;
    // The two results together tell three outcomes apart. A match has a position and no
    // candidates, an ambiguous name has no position but lists each name it begins, and an unknown
    // name has neither. "li" gives 0, 1 and 2, and the empty name begins all four, whereas "lists"
    // begins none and leaves the list empty.
    std::optional<std::size_t> found;
    std::vector<std::size_t> candidates;
  };
  const Case cases[] = {
      {"list", 0, {}},           // whole, though it begins another
      {"list-", 1, {}},
      {"lin", 2, {}},
      {"c", 3, {}},
      {"li", std::nullopt, {0, 1, 2}},
      {"", std::nullopt, {0, 1, 2, 3}},
      {"lists", std::nullopt, {}},
      {"x", std::nullopt, {}},
  };
  // Candidates are compared as a whole vector, so their order is checked too: they come in the
  // order of the names.
  for (const Case& c : cases) {
    const CommandLine::LongOptionMatch match = CommandLine::matchLongOption(c.name, names);
    EXPECT_EQ(match.found, c.found) << c.name;
    EXPECT_EQ(match.candidates, c.candidates) << c.name;
  }
}

// The last check passes "loud" as the value of the variable, with no arguments. The message then
// has to name TONEBELL_OUTPUT, since the user typed no option that could be blamed.
TEST(CommandLine, AnErrorNamesWhatWasWrong) {
  EXPECT_NE(CommandLine::parse({"--bogus"}).error.find("--bogus"), std::string::npos);
  EXPECT_NE(CommandLine::parse({"song.txt"}).error.find("song.txt"), std::string::npos);
  EXPECT_NE(CommandLine::parse({"--output=midi"}).error.find("\"midi\""), std::string::npos);
  EXPECT_NE(CommandLine::parse({}, "loud").error.find("TONEBELL_OUTPUT"), std::string::npos);
}

// The values go to a terminal: a control character in one is written as an
// escape, never as itself.
TEST(CommandLine, AnErrorEscapesTheValuesItQuotes) {
  // The variable is the value of TONEBELL_OUTPUT, or null where it is not set. The expected text
  // is written as a C++ literal, so each backslash in it stands twice: "\\x1B" is the four
  // characters a user sees.
  struct Case {
    std::vector<std::string> arguments;
    const char* variable;
    const char* shown;
  };
  const Case cases[] = {
      {{"--output=\x1B[31m"}, nullptr, "--output: not a destination: \"\\x1B[31m\""},
      {{"--output", "a\nb"}, nullptr, "\"a\\x0Ab\""},
      {{}, "\x1B]0;title\a", "TONEBELL_OUTPUT: not a destination: \"\\x1B]0;title\\x07\""},
      {{"--render=\x1B[2J.txt"}, nullptr, "--render: \"\\x1B[2J.txt\" should end in .mid or .wav"},
      {{"--bogus\r"}, nullptr, "unknown option \"--bogus\\x0D\""},
      {{"song\x7F.txt"}, nullptr, "unexpected argument \"song\\x7F.txt\""},
      {{"--output=\"q\\"}, nullptr, "\"\\\"q\\\\\""},
  };
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments, c.variable);
    ASSERT_EQ(options.action, Action::Error) << c.shown;
    EXPECT_NE(options.error.find(c.shown), std::string::npos) << options.error;
    // The whole message is scanned, not just the quoted part. The range 0x20 to 0x7E also leaves
    // out line feeds and DEL. A byte of 0x80 or more fails whether char is signed or not: it is
    // either negative, or above the upper limit.
    for (const char byte : options.error)
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "a control character in " << c.shown;
  }
}

// The same setting is tried from each source, and the strongest one present decides. A variable
// that would be an error if it were read does no harm when the option is given, which is why the
// row with "not one" has to end in Run.
TEST(CommandLine, TheOutputFromTheOptionElseTheVariableElseAuto) {
  struct Case {
    std::vector<std::string> arguments;
    const char* variable;
    const char* chosen;
  };
  const Case cases[] = {
      {{}, nullptr, "auto"},
      {{}, "synth", "synth"},
      {{"--output=none"}, "synth", "none"},
      {{"--output=jack:fluidsynth:midi_00"}, nullptr, "jack:fluidsynth:midi_00"},
      {{"--output", "alsa:128"}, "none", "alsa:128"},
      {{"--output=none"}, "not one", "none"},  // the option wins, the variable is not read
  };
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments, c.variable);
    EXPECT_EQ(options.action, Action::Run) << c.chosen;
    // The choice is compared through its text form, which covers kind, client and port in one
    // string.
    EXPECT_EQ(options.output.text(), c.chosen);
  }
}

// A destination is a kind alone, or a kind with a client and a port. The first colon after the
// kind ends the client, and the rest is the port with any colons it has. ALSA accepts a client
// without a port, JACK does not, and a part that is announced by a colon but left empty is
// refused: "alsa:128" is valid, "alsa:128:" is not. The words are matched with their case, so
// "AUTO" is no destination.
TEST(OutputChoice, ParsesEachKindOfDestination) {
  struct Case {
    const char* text;
    bool valid;
    Kind kind;
    const char* client;
    const char* port;
  };
  const Case cases[] = {
      {"auto", true, Kind::Auto, "", ""},
      {"synth", true, Kind::Synth, "", ""},
      {"none", true, Kind::None, "", ""},
      {"alsa:128", true, Kind::Alsa, "128", ""},
      {"alsa:128:0", true, Kind::Alsa, "128", "0"},
      // A port's name may hold colons; a client's ends at the first.
      {"alsa:FLUID Synth (4321):Synth input port (4321:0)", true, Kind::Alsa, "FLUID Synth (4321)",
       "Synth input port (4321:0)"},
      {"jack:fluidsynth:midi_00", true, Kind::Jack, "fluidsynth", "midi_00"},
      {"jack:a2j:Midi Through [14] (playback): Midi Through Port-0", true, Kind::Jack, "a2j",
       "Midi Through [14] (playback): Midi Through Port-0"},
      {"jack:fluidsynth", false, Kind::Auto, "", ""},
      {"jack::midi_00", false, Kind::Auto, "", ""},
      {"alsa:", false, Kind::Auto, "", ""},
      {"alsa:128:", false, Kind::Auto, "", ""},
      {"AUTO", false, Kind::Auto, "", ""},
      {"pulse", false, Kind::Auto, "", ""},
      {"", false, Kind::Auto, "", ""},
  };
  for (const Case& c : cases) {
    const auto choice = platform::parseOutputChoice(c.text);
    ASSERT_EQ(choice.has_value(), c.valid) << c.text;
    // A refused text yields no choice to look into, so the kind and the empty names in those rows
    // only fill the columns.
    if (!choice) continue;
    EXPECT_EQ(choice->kind, c.kind) << c.text;
    EXPECT_EQ(choice->client, c.client) << c.text;
    EXPECT_EQ(choice->port, c.port) << c.text;
    // Writing the choice out again must give back the exact text it was read from, so a choice
    // shown to the user can be used as an argument.
    EXPECT_EQ(choice->text(), c.text);
  }
}

// The ending decides the format whatever its case, while the path keeps the case it was typed in.
// A value starts after the first "=", so "--render=a=b.wav" names the file "a=b.wav". Without
// --card the path is "tonebell.txt".
TEST(CommandLine, RenderTakesTheFormatFromTheNameAndTheCardAsGiven) {
  using CommandLine::RenderFormat;
  struct Case {
    std::vector<std::string> arguments;
    RenderFormat format;
    std::string path;
    std::string card;
  };
  const Case cases[] = {
      {{"--render=tune.mid"}, RenderFormat::Midi, "tune.mid", "tonebell.txt"},
      {{"--render=Tune.MIDI"}, RenderFormat::Midi, "Tune.MIDI", "tonebell.txt"},
      {{"--render=out/t.WAV", "--card=../a b.txt"}, RenderFormat::Wav, "out/t.WAV", "../a b.txt"},
      {{"--render=a=b.wav"}, RenderFormat::Wav, "a=b.wav", "tonebell.txt"},
  };
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments);
    ASSERT_EQ(options.action, Action::Render) << c.arguments[0] << ": " << options.error;
    EXPECT_EQ(options.renderFormat, c.format) << c.arguments[0];
    EXPECT_EQ(options.renderPath, c.path);
    EXPECT_EQ(options.cardPath, c.card);
  }
}

// Both errors have to point to the way out: the first to the option that is lacking, the second to
// the endings that would be accepted.
TEST(CommandLine, CardAloneSaysItGoesWithRender) {
  EXPECT_NE(CommandLine::parse({"--card=song.txt"}).error.find("--render"), std::string::npos);
  EXPECT_NE(CommandLine::parse({"--render=song.txt"}).error.find(".mid or .wav"), std::string::npos);
}

// The notes' options, for the window and a render alike: each from its
// option, else from its variable, else the bells as ever.
TEST(CommandLine, TheNotesFromTheOptionElseTheVariableElseTheBells) {
  using Variables = std::map<std::string, std::string>;
  // The settings stand in the order program, channel, note length in milliseconds and transpose in
  // semitones. Program and channel are kept one lower than they are typed, so "--program=1
  // --channel=10" gives 0 and 9, and "none" gives an empty program.
  struct Case {
    std::vector<std::string> arguments;
    Variables variables;
    NoteSettings notes;
    // True once an option or a variable gave a value, even one equal to the default: "--program 15
    // --channel 1" and the rest spelled out yield the default settings, yet count as chosen.
    bool chosen;
  };
  // Kept from 0, so this is what "--program 15" gives.
  const std::uint8_t bells = 14;
  // Each setting looks for its own source. With "--channel=4" the bad TONEBELL_CHANNEL is not
  // read, while the transpose still comes from its variable. Numbers are decimal, so "007" is 7
  // and is kept as 6, and a transpose may carry a plus sign. The variables count for
  // --list-outputs and --render as well as for a plain run.
  const Case cases[] = {
      {{}, {}, {bells, 0, 165, 0}, false},
      {{"--render=a.mid"}, {}, {bells, 0, 165, 0}, false},
      {{"--program=1", "--channel=10", "--note-length=100", "--transpose=-24"}, {}, {0, 9, 100, -24}, true},
      {{"--render=a.mid", "--program=128", "--channel=16", "--note-length=2000", "--transpose=127"},
       {},
       {127, 15, 2000, 127},
       true},
      {{"--program=none", "--note-length=20", "--transpose=-127"}, {}, {std::nullopt, 0, 20, -127}, true},
      {{"--program", "15", "--channel", "1", "--note-length", "165", "--transpose", "+0"}, {}, {bells, 0, 165, 0}, true},
      {{"--prog=3", "--ch=2", "--note=50", "--tr=+12"}, {}, {2, 1, 50, 12}, true},
      {{"--program=007"}, {}, {6, 0, 165, 0}, true},
      {{"--program=1", "--program=none"}, {}, {std::nullopt, 0, 165, 0}, true},  // the last counts
      // The variables, for what no option gives.
      {{},
       {{"TONEBELL_PROGRAM", "none"}, {"TONEBELL_CHANNEL", "10"}, {"TONEBELL_NOTE_LENGTH", "100"},
        {"TONEBELL_TRANSPOSE", "-24"}},
       {std::nullopt, 9, 100, -24},
       true},
      {{"--render=a.wav"}, {{"TONEBELL_CHANNEL", "3"}}, {bells, 2, 165, 0}, true},
      {{"--list-outputs"}, {{"TONEBELL_PROGRAM", "1"}}, {0, 0, 165, 0}, true},
      {{"--channel=4"}, {{"TONEBELL_CHANNEL", "not one"}, {"TONEBELL_TRANSPOSE", "5"}}, {bells, 3, 165, 5}, true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    // The lookup answers null for a name the row does not set, as getenv would. The pointer it
    // returns belongs to the row's map, which outlives the parse.
    const auto options = CommandLine::parse(c.arguments, [&c](const char* name) -> const char* {
      const auto found = c.variables.find(name);
      return found == c.variables.end() ? nullptr : found->second.c_str();
    });
    ASSERT_NE(options.action, Action::Error) << shown << options.error;
    EXPECT_EQ(options.notes, c.notes) << shown << "gives " << options.notes.text();
    EXPECT_EQ(options.notesChosen, c.chosen) << shown;
  }
}

// A value out of its range ends the program before any window, as a wrong
// destination does: one line that says what the value must be.
TEST(CommandLine, ANoteValueOutOfItsRangeSaysTheRange) {
  // Where a variable is named, it alone is set, to "bad", and the message must begin its complaint
  // with that name instead of an option's.
  struct Case {
    std::vector<std::string> arguments;
    const char* variable;  // its value: "bad"
    const char* said;
  };
  // Most numbers lie one step outside a limit, such as 19 and 2001 for a length of 20 to 2000, so
  // a limit moved by one shows up. The twenty nines do not fit in 64 bits and must be refused
  // rather than wrap round to some number in range. Spaces, units, fractions and a double sign are
  // refused because the whole text has to be a number.
  const Case cases[] = {
      {{"--program=0"}, nullptr, "--program: not a program from 1 to 128, or none: \"0\""},
      {{"--program=129"}, nullptr, "--program: not a program from 1 to 128, or none: \"129\""},
      {{"--program=None"}, nullptr, "not a program from 1 to 128, or none: \"None\""},
      {{"--program="}, nullptr, "not a program from 1 to 128, or none: \"\""},
      {{"--channel=0"}, nullptr, "--channel: not a channel from 1 to 16: \"0\""},
      {{"--channel=17"}, nullptr, "--channel: not a channel from 1 to 16: \"17\""},
      {{"--channel=1.5"}, nullptr, "not a channel from 1 to 16: \"1.5\""},
      {{"--note-length=19"}, nullptr, "--note-length: not a length from 20 to 2000 ms: \"19\""},
      {{"--note-length=2001"}, nullptr, "not a length from 20 to 2000 ms: \"2001\""},
      {{"--note-length=100ms"}, nullptr, "not a length from 20 to 2000 ms: \"100ms\""},
      {{"--note-length=99999999999999999999"}, nullptr, "not a length from 20 to 2000 ms"},
      {{"--transpose=128"}, nullptr, "--transpose: not a number of semitones from -127 to 127: \"128\""},
      {{"--transpose=-128"}, nullptr, "not a number of semitones from -127 to 127: \"-128\""},
      {{"--transpose= 1"}, nullptr, "not a number of semitones from -127 to 127: \" 1\""},
      {{"--transpose=+-1"}, nullptr, "not a number of semitones from -127 to 127"},
      {{"--transpose"}, nullptr, "option '--transpose' needs a N"},
      {{"--note-length=x", "--help"}, nullptr, "--note-length: not a length"},  // read before the help
      {{}, "TONEBELL_PROGRAM", "TONEBELL_PROGRAM: not a program from 1 to 128, or none: \"bad\""},
      {{"--render=a.mid"}, "TONEBELL_CHANNEL", "TONEBELL_CHANNEL: not a channel from 1 to 16: \"bad\""},
      {{"--list-outputs"}, "TONEBELL_NOTE_LENGTH", "TONEBELL_NOTE_LENGTH: not a length from 20 to 2000 ms"},
      {{}, "TONEBELL_TRANSPOSE", "TONEBELL_TRANSPOSE: not a number of semitones from -127 to 127"},
      {{"--c=1"}, nullptr, "ambiguous option \"--c=1\"; possibilities: --card --channel"},
  };
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments, [&c](const char* name) -> const char* {
      // The null test comes first because comparing with a null C string is undefined.
      return c.variable && std::string_view(name) == c.variable ? "bad" : nullptr;
    });
    // Each row without arguments names a variable, and the label relies on it: a string may not be
    // made from null.
    const std::string shown = c.arguments.empty() ? c.variable : c.arguments[0];
    EXPECT_EQ(options.action, Action::Error) << shown;
    EXPECT_NE(options.error.find(c.said), std::string::npos) << shown << ": " << options.error;
    EXPECT_EQ(options.error.find('\n'), std::string::npos) << "one line";
  }
  // --help and --version read no variable, and an option given reads none.
  const auto help = CommandLine::parse({"--help"}, [](const char*) { return "bad"; });
  EXPECT_EQ(help.action, Action::Help);
  // The lookup answers "bad" to whatever name it is asked for, so reading a single variable would
  // turn this into an error. It takes all five options to keep every one of them unread.
  const auto given = CommandLine::parse({"--program=none", "--channel=1", "--note-length=20", "--transpose=0",
                                         "--output=none"},
                                        [](const char*) { return "bad"; });
  EXPECT_EQ(given.action, Action::Run) << given.error;
}

// Besides the third format, this checks cardGiven, which tells a card file named by the user from
// the default path. The path alone could not, since "--card=tonebell.txt" would look the same.
TEST(CommandLine, RenderDrawsThePianoRollOfASvgName) {
  const auto options = CommandLine::parse({"--render=Roll.SVG"});
  ASSERT_EQ(options.action, Action::Render) << options.error;
  EXPECT_EQ(options.renderFormat, CommandLine::RenderFormat::Svg);
  EXPECT_FALSE(options.cardGiven);
  EXPECT_TRUE(CommandLine::parse({"--render=a.svg", "--card=song.txt"}).cardGiven);
  EXPECT_NE(CommandLine::parse({"--render=roll.png"}).error.find(".svg"), std::string::npos);
}

}  // namespace
