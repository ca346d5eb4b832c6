// The real program's options: what each asks for, and the errors that end
// the program with status 2 before any window opens.

#include <gtest/gtest.h>

#include "command_line/command_line.h"

namespace {

using CommandLine::Action;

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
  };
  for (const Case& c : cases) {
    const auto options = CommandLine::parse(c.arguments);
    EXPECT_EQ(options.action, c.action) << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    EXPECT_EQ(options.error.empty(), c.action != Action::Error);
  }
}

TEST(CommandLine, AnErrorNamesWhatWasWrong) {
  EXPECT_NE(CommandLine::parse({"--bogus"}).error.find("--bogus"), std::string::npos);
  EXPECT_NE(CommandLine::parse({"song.txt"}).error.find("song.txt"), std::string::npos);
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
