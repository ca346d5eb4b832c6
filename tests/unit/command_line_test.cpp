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

}  // namespace
