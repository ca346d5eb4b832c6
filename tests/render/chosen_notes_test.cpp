// A render with the musician's choices: the MIDI file holds what Lecture
// sends with the same choices, at the same moments.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/midi/midi_recorder.h"
#include "platform/win/win.h"
#include "player/card_playback.h"
#include "player/note_player.h"
#include "render/render_folder.h"
#include "render/smf_reader.h"
#include "support/desktop_fixture.h"
#include "support/lecture_setup.h"

namespace {

using render_test::RenderFolder;

Render::Settings chosen(const NoteSettings& notes) {
  Render::Settings settings;
  settings.notes = notes;
  return settings;
}

// "at 100: 99 29 7F", from the first message on.
std::vector<std::string> timeline(const render_test::SmfFile& file) {
  std::vector<std::string> out;
  const auto& track = file.tracks.at(0);
  std::uint64_t first = 0;
  bool any = false;
  for (const auto& event : track) {
    if (event.bytes[0] >= 0xF0) continue;
    if (!any) first = event.tick;
    any = true;
    out.push_back("at " + std::to_string(event.tick - first) + ": " + render_test::hexBytes(event.bytes));
  }
  return out;
}

// Lecture of the folder's tonebell.txt on the memory screen, with the
// choices, until Esc after the whole card.
std::vector<std::string> lecture(const RenderFolder& folder, const NoteSettings& notes, std::size_t cardBytes) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  std::vector<std::string> out;
  {
    testing_support::DesktopFixture fixture;
    platform::MidiRecorder midi;
    platform::useMidiRecorder(midi);
    testing_support::setUpForLecture();
    NotePlayer::useSettings(notes);
    const std::uint32_t end = fixture.screen().millis() + std::uint32_t(cardBytes) * notes.noteMillis + 1000;
    fixture.screen().keyPress(end, VK_ESCAPE, 27);
    CardPlayback();
    NotePlayer::useSettings({});
    for (const auto& m : midi.messages())
      out.push_back("at " + std::to_string(m.time - midi.messages().front().time) + ": " +
                    render_test::hexBytes(m.bytes));
  }
  std::filesystem::current_path(previous);
  return out;
}

TEST(ChosenNotes, TheFileHoldsWhatLectureSendsWithTheSameChoices) {
  struct Case {
    const char* name;
    NoteSettings notes;
  };
  const Case cases[] = {
      {"piano, drums' channel, 100 ms, two octaves down", {std::uint8_t(0), 9, 100, -24}},
      {"no program change, 2 s, a fifth up", {std::nullopt, 15, 2000, 7}},
      {"the shortest notes, far up", {std::uint8_t(127), 3, 20, 127}},
  };
  const std::string card = std::string("do,re,,mi\r\n\"d,e\",f\n\x80\xE9\xFF\x7F\n\t\x01 a\rb\x00\n", 32) + "\n";
  for (const Case& c : cases) {
    RenderFolder folder;
    folder.write("tonebell.txt", card);
    const auto played = lecture(folder, c.notes, card.size());
    const auto outcome =
        folder.render(Render::Format::Midi, folder.at("tune.mid"), folder.at("tonebell.txt"), chosen(c.notes));
    ASSERT_EQ(outcome.status, 0) << outcome.stderrText;
    EXPECT_EQ(outcome.stderrText, "") << "nothing said unless asked";
    const render_test::SmfFile file = render_test::readSmf(folder.read("tune.mid"));
    ASSERT_EQ(file.fault, "") << c.name;
    EXPECT_EQ(timeline(file), played) << c.name;
  }
}

TEST(ChosenNotes, TheWorkedExampleOnTheDrumsChannelTwoOctavesDown) {
  RenderFolder folder;
  folder.write("tonebell.txt", "Ab\xE9\n");
  const auto drums = folder.render(Render::Format::Midi, folder.at("abe.mid"), folder.at("tonebell.txt"),
                                   chosen({std::uint8_t(0), 9, 100, -24}));
  ASSERT_EQ(drums.status, 0) << drums.stderrText;
  const render_test::SmfFile file = render_test::readSmf(folder.read("abe.mid"));
  ASSERT_EQ(file.fault, "");
  EXPECT_EQ(timeline(file),
            (std::vector<std::string>{"at 0: C9 00", "at 0: 99 29 7F", "at 100: 89 29 00", "at 100: 99 4A 7F",
                                      "at 200: 89 4A 00", "at 200: 99 51 7F", "at 300: 89 51 00"}));
  EXPECT_EQ(file.tracks[0].back().tick, 300u) << "the end of track at the last release";

  const auto own = folder.render(Render::Format::Midi, folder.at("own.mid"), folder.at("tonebell.txt"),
                                 chosen({std::nullopt, 0, 165, 0}));
  ASSERT_EQ(own.status, 0) << own.stderrText;
  for (const std::string& message :
       render_test::hexChannelMessages(render_test::readSmf(folder.read("own.mid")).tracks[0]))
    EXPECT_NE(message[0], 'C') << "no program change: " << message;
}

}  // namespace
