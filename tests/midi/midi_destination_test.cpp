#include "platform/midi/mapper/destination.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* what;
  std::vector<std::string> ports;
  std::optional<std::size_t> chosen;
};

TEST(MidiDestination, FirstPortThatIsNeitherPassThroughNorOurs) {
  const Case cases[] = {
      {"none listed", {}, std::nullopt},
      {"JACK client", {"midi-monitor:input"}, 0},
      {"ALSA pass-through skipped", {"Midi Through:Midi Through Port-0 14:0", "FLUID Synth (123):Synth input port (123:0) 128:0"}, 1},
      {"bridged pass-through skipped", {"a2j:Midi Through [14] (playback): Midi Through Port-0", "system:midi_playback_1"}, 1},
      {"only pass-through", {"Midi Through:Midi Through Port-0 14:0"}, std::nullopt},
      {"our own skipped", {"Tonebell:in", "synth:midi_in"}, 1},
      {"a client whose name starts like ours is not ours", {"Tonebell-01:Tonebell", "x:y"}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::firstDestination(c.ports, "Tonebell"), c.chosen) << c.what;
  }
}

}  // namespace
