/*
 * Checks how the starts of three outputs, ALSA, JACK and the synthesizer, follow from the user's
 * choice and what is then reported about them. The first test takes fresh starts from startsFor;
 * the others build finished or pending starts by hand and pass them to startNotice,
 * destinationDone and destinationError. These calls get their whole state as arguments, so no
 * device is opened and the cases can run in any order.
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
  // Naming ALSA or JACK still leaves all three starts pending, the synthesizer's included; only
  // Synth and None mark outputs as done beforehand.
  const Case cases[] = {
      {Kind::Auto, false, false, false}, {Kind::Alsa, false, false, false}, {Kind::Jack, false, false, false},
      {Kind::Synth, true, true, false},  {Kind::None, true, true, true},
  };
  for (const Case& c : cases) {
    const OutputStarts starts = platform::startsFor(c.kind);
    EXPECT_EQ(starts.alsa.done, c.alsa) << int(c.kind);
    EXPECT_EQ(starts.jack.done, c.jack) << int(c.kind);
    EXPECT_EQ(starts.synth.done, c.synth) << int(c.kind);
    EXPECT_EQ(platform::allStarted(starts), c.kind == Kind::None) << int(c.kind);
  }
}

// Builds a start that is over: the leading true is done. An error is a failure to reach a
// destination, while a lack is the reason an output was left out, and the two lead to different
// notices.
OutputStart over(bool sounds, std::optional<std::string> error = std::nullopt, bool open = false,
                 std::optional<std::string> lack = std::nullopt) {
  return {true, sounds, std::move(error), open, std::move(lack)};
}

// A line is said once every start is over: "playing silently" when none
// sounds and no destination the user named failed with its own line; an
// output left out, with what plays without it.
TEST(OutputStarts, TheNoticeSaysWhatPlaysOnceEveryStartIsOver) {
  const OutputStart quiet = over(false);
  const OutputStart sounding = over(true);
  // Written out in full because over() always sets done; one such start is enough to hold the
  // notice back.
  const OutputStart pending{false, false, std::nullopt, false, std::nullopt};
  const OutputStart missing = over(false, "no JACK MIDI input a:b");
  const OutputStart openPort = over(false, std::nullopt, true);
  const OutputStart noRoom = over(false, std::nullopt, false, "no room");
  const OutputStart noThread = over(false, std::nullopt, false, "no thread");
  const std::string silent = "no MIDI destination and no audio server: playing silently";
  struct Case {
    const char* name;
    Kind kind;
    OutputStarts starts;  // alsa, jack, synth
    std::optional<std::string> notice;
  };
  // With a lack, the ending depends on the other outputs: an open or sounding port gives "the
  // notes go to the MIDI ports only", a sounding synthesizer leaves the lack alone, and otherwise
  // "playing silently" follows. When several outputs have a lack, the synthesizer's is the one
  // said: noThread, noThread, noRoom gives "no room: playing silently".
  const Case cases[] = {
      {"nothing sounds", Kind::Auto, {quiet, quiet, quiet}, silent},
      {"the synthesizer sounds", Kind::Auto, {quiet, quiet, sounding}, std::nullopt},
      {"a port is connected", Kind::Auto, {sounding, quiet, quiet}, std::nullopt},
      {"a start not over yet", Kind::Auto, {quiet, pending, quiet}, std::nullopt},
      {"the named destination has its own line", Kind::Jack, {quiet, missing, quiet}, std::nullopt},
      {"another output's error is not the destination's", Kind::Alsa, {quiet, missing, quiet}, silent},
      {"silence asked for", Kind::None, {quiet, quiet, quiet}, std::nullopt},
      {"the synthesizer left out, a port there", Kind::Auto, {openPort, quiet, noRoom},
       "no room: the notes go to the MIDI ports only"},
      {"the synthesizer left out, a port connected", Kind::Auto, {sounding, quiet, noRoom},
       "no room: the notes go to the MIDI ports only"},
      {"the synthesizer left out, no port asked for", Kind::Synth, {quiet, quiet, noRoom}, "no room: playing silently"},
      {"everything left out: the synthesizer's line", Kind::Auto, {noThread, noThread, noRoom},
       "no room: playing silently"},
      {"a port left out, the other there", Kind::Auto, {openPort, noThread, quiet},
       "no thread: the notes go to the MIDI ports only"},
      {"a port left out beside a synthesizer that plays", Kind::Auto, {quiet, noThread, sounding}, "no thread"},
      {"the named destination's output left out has its own line", Kind::Jack, {quiet, noThread, quiet},
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::startNotice(c.starts, c.kind), c.notice) << c.name;
}

TEST(OutputStarts, TheNamedDestinationIsReadFromItsOwnOutput) {
  // ALSA is still pending here while JACK has failed and the synthesizer sounds, so an answer read
  // from the wrong output would differ.
  const OutputStarts starts{{false, false, std::nullopt, false, std::nullopt}, over(false, "no JACK MIDI input a:b"),
                            over(true)};
  EXPECT_TRUE(platform::destinationDone(starts, Kind::Jack));
  EXPECT_EQ(platform::destinationError(starts, Kind::Jack), "no JACK MIDI input a:b");
  EXPECT_FALSE(platform::destinationDone(starts, Kind::Alsa));
  EXPECT_EQ(platform::destinationError(starts, Kind::Alsa), std::nullopt);
  EXPECT_TRUE(platform::destinationDone(starts, Kind::Auto)) << "no destination named";
  // ALSA has a lack but no error, and destinationError must return that lack as the error.
  const OutputStarts leftOut{over(false, std::nullopt, false, "no thread"), over(false), over(true)};
  EXPECT_EQ(platform::destinationError(leftOut, Kind::Alsa), "no thread") << "a destination left out is not reached";
}

}  // namespace
