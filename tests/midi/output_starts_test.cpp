/*
 * Checks the rules that turn the state of three outputs (ALSA, JACK and the synthesizer) into
 * answers: whether every start is over, whether the program plays silently, and how the
 * destination the user named fared. The states are written out by hand as OutputStarts, so no
 * output is really started. The choice of destination is passed beside them, because the same
 * states can give different answers for different choices.
 */
#include "platform/midi/mapper/output_starts.h"

#include <gtest/gtest.h>

namespace {

using platform::OutputStart;
using platform::OutputStarts;
using Kind = platform::OutputChoice::Kind;

// An output the choice leaves out is done from the start.
TEST(OutputStarts, AChoiceStartsOnlyItsOutputs) {
  struct Case {
    Kind kind;
    bool alsa, jack, synth;  // done from the start
  };
  // Naming ALSA or JACK still leaves all three outputs to start, as Auto does. Synth leaves itself
  // alone pending, and None leaves nothing.
  const Case cases[] = {
      {Kind::Auto, false, false, false}, {Kind::Alsa, false, false, false}, {Kind::Jack, false, false, false},
      {Kind::Synth, true, true, false},  {Kind::None, true, true, true},
  };
  for (const Case& c : cases) {
    const OutputStarts starts = platform::startsFor(c.kind);
    EXPECT_EQ(starts.alsa.done, c.alsa) << int(c.kind);
    EXPECT_EQ(starts.jack.done, c.jack) << int(c.kind);
    EXPECT_EQ(starts.synth.done, c.synth) << int(c.kind);
    // With None the three are done from the beginning, so it is the one choice here for which all
    // starts are over before any has run.
    EXPECT_EQ(platform::allStarted(starts), c.kind == Kind::None) << int(c.kind);
  }
}

// "playing silently" is said once every start is over, when none sounds and
// no destination the user named failed with its own line.
TEST(OutputStarts, PlayingSilentlyOnlyWhenNothingSoundsAndNothingElseWasSaid) {
  // The members are, in order: start over, output sounds, error text. A quiet output is over
  // without sound or error, which differs from one still pending.
  const OutputStart quiet{true, false, std::nullopt};
  const OutputStart sounding{true, true, std::nullopt};
  const OutputStart pending{false, false, std::nullopt};
  const OutputStart missing{true, false, "no JACK MIDI input a:b"};
  struct Case {
    const char* name;
    Kind kind;
    OutputStarts starts;
    bool silent;
  };
  // Each starts value lists ALSA, JACK, synthesizer. The same JACK error suppresses the line when
  // JACK was named and leaves it when ALSA was.
  const Case cases[] = {
      {"nothing sounds", Kind::Auto, {quiet, quiet, quiet}, true},
      {"the synthesizer sounds", Kind::Auto, {quiet, quiet, sounding}, false},
      {"a port is connected", Kind::Auto, {sounding, quiet, quiet}, false},
      {"a start not over yet", Kind::Auto, {quiet, pending, quiet}, false},
      {"the named destination has its own line", Kind::Jack, {quiet, missing, quiet}, false},
      {"another output's error is not the destination's", Kind::Alsa, {quiet, missing, quiet}, true},
      {"silence asked for", Kind::None, {quiet, quiet, quiet}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::playsSilently(c.starts, c.kind), c.silent) << c.name;
}

TEST(OutputStarts, TheNamedDestinationIsReadFromItsOwnOutput) {
  // ALSA is still pending, JACK has failed and the synthesizer sounds, so an answer taken from the
  // wrong output would show. Auto counts as done even with ALSA pending.
  const OutputStarts starts{{false, false, std::nullopt}, {true, false, "no JACK MIDI input a:b"}, {true, true, std::nullopt}};
  EXPECT_TRUE(platform::destinationDone(starts, Kind::Jack));
  EXPECT_EQ(platform::destinationError(starts, Kind::Jack), "no JACK MIDI input a:b");
  EXPECT_FALSE(platform::destinationDone(starts, Kind::Alsa));
  EXPECT_EQ(platform::destinationError(starts, Kind::Alsa), std::nullopt);
  EXPECT_TRUE(platform::destinationDone(starts, Kind::Auto)) << "no destination named";
}

}  // namespace
