// The real program's options: what each asks for, and the errors that end
// the program with status 2 before any window opens.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "command_line/command_line.h"
#include "command_line/long_option_match.h"

namespace {

using CommandLine::Action;
using Kind = platform::OutputChoice::Kind;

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
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments);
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
  struct Case {
    std::vector<std::string> arguments;
    Action action;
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
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(options.action, c.action) << shown << options.error;
    EXPECT_NE(options.error.find(c.said), std::string::npos) << shown << options.error;
  }
  const auto prefixed = CommandLine::parse({"--out=none", "--ren", "a.wav", "--ca=song.txt"});
  EXPECT_EQ(prefixed.output.text(), "none");
  EXPECT_EQ(prefixed.renderFormat, RenderFormat::Wav);
  EXPECT_EQ(prefixed.renderPath, "a.wav");
  EXPECT_EQ(prefixed.cardPath, "song.txt");
  EXPECT_EQ(CommandLine::parse({"--render=a.mid", "--render=b.wav"}).renderPath, "b.wav") << "the last counts";
}

// getopt_long's rule: the whole name first, else the one option it begins.
TEST(LongOptionMatch, TheWholeNameElseTheOnlyOneItBegins) {
  const std::vector<std::string_view> names = {"list", "list-outputs", "lines", "card"};
  struct Case {
    const char* name;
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
  for (const Case& c : cases) {
    const CommandLine::LongOptionMatch match = CommandLine::matchLongOption(c.name, names);
    EXPECT_EQ(match.found, c.found) << c.name;
    EXPECT_EQ(match.candidates, c.candidates) << c.name;
  }
}

TEST(CommandLine, AnErrorNamesWhatWasWrong) {
  EXPECT_NE(CommandLine::parse({"--bogus"}).error.find("--bogus"), std::string::npos);
  EXPECT_NE(CommandLine::parse({"song.txt"}).error.find("song.txt"), std::string::npos);
  EXPECT_NE(CommandLine::parse({"--output=midi"}).error.find("\"midi\""), std::string::npos);
  EXPECT_NE(CommandLine::parse({}, "loud").error.find("TONEBELL_OUTPUT"), std::string::npos);
}

// The values go to a terminal: a control character in one is written as an
// escape, never as itself.
TEST(CommandLine, AnErrorEscapesTheValuesItQuotes) {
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
    for (const char byte : options.error)
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "a control character in " << c.shown;
  }
}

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
    EXPECT_EQ(options.output.text(), c.chosen);
  }
}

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
    if (!choice) continue;
    EXPECT_EQ(choice->kind, c.kind) << c.text;
    EXPECT_EQ(choice->client, c.client) << c.text;
    EXPECT_EQ(choice->port, c.port) << c.text;
    EXPECT_EQ(choice->text(), c.text);
  }
}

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

TEST(CommandLine, CardAloneSaysItGoesWithRender) {
  EXPECT_NE(CommandLine::parse({"--card=song.txt"}).error.find("--render"), std::string::npos);
  EXPECT_NE(CommandLine::parse({"--render=song.txt"}).error.find(".mid or .wav"), std::string::npos);
}

}  // namespace
