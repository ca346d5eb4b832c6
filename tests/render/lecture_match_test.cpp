// A card file rendered to a MIDI file and read back holds, event for event,
// the bytes Lecture sends to the MIDI port for the same file, at the same
// moments from the first, when no stop request comes. Both consume the one
// walk of the card: Lecture with its echo, pauses and polls, the renderer
// writing each message at its moment; this checks that neither consumer
// adds, drops or moves a message.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/midi/midi_recorder.h"
#include "platform/win/win.h"
#include "player/card_playback.h"
#include "render/render_folder.h"
#include "render/smf_reader.h"
#include "support/desktop_fixture.h"
#include "support/lecture_setup.h"

namespace {

using render_test::RenderFolder;

// "at 165: 90 41 7F", the time counted from the first message.
using Timeline = std::vector<std::string>;

struct Played {
  Timeline timeline;
  int status = 0;  // the program's exit status when Lecture ended it
};

std::string entry(std::uint64_t at, const std::vector<std::uint8_t>& bytes) {
  return "at " + std::to_string(at) + ": " + render_test::hexBytes(bytes);
}

// Lecture on the memory screen, in the folder, with the MIDI recorder; Esc
// (or Return for the fatal error box) only once the whole file has played.
Played lecture(const RenderFolder& folder, std::size_t cardBytes) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  Played played;
  {
    testing_support::DesktopFixture fixture;
    platform::MidiRecorder midi;
    platform::useMidiRecorder(midi);
    testing_support::setUpForLecture();
    const std::uint32_t end = fixture.screen().millis() + std::uint32_t(cardBytes) * 165 + 1000;
    fixture.screen().keyPress(end, VK_ESCAPE, 27);
    fixture.screen().keyPress(end + 100, VK_RETURN, 13);
    try {
      CardPlayback();
    } catch (const testing_support::ProcessExit& exit) {
      played.status = exit.status;
    }
    const auto& messages = midi.messages();
    for (const auto& m : messages) played.timeline.push_back(entry(m.time - messages.front().time, m.bytes));
  }
  std::filesystem::current_path(previous);
  return played;
}

struct Case {
  const char* name;
  std::string card;
  int status = 0;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Every tune here plays in under 100 s: from then on each of Lecture's key
// polls also delivers whatever waits, and the empty peek that ends it sleeps
// as if it were a note's pause, leaving a gap before the next note.
std::vector<Case> cases() {
  const std::string long300 = [] {
    std::string line;
    for (int i = 0; i < 300; ++i) line += char('a' + i % 26);
    return line;
  }();
  return {
      {"Commas", "do,re,,mi\r\n,\n"},
      {"Quotes", "\"d,e\",f\n\"\"\n\"g\"h\",i\r\n"},
      {"LongLine", long300 + "\n"},
      {"FullLines", std::string(255, 'x') + "\r\n" + std::string(254, 'y') + "\r\r\n"},
      {"CtrlZ", "ab\r\n\x1A"},
      {"CtrlZInsideLines", "a\x1A\n\x1A\n"},
      {"BytesAbove127", "\x80\xE9\xFF\x7F\n\xA0,\x93\n"},
      {"ControlCharacters", std::string("\t\x01 a\rb\x00\n", 8)},
      {"EmptyLines", "\n\r\n\n"},
      {"Empty", ""},
      {"LastLineWithoutLineEnd", "ab\ncd,ef", 62},
  };
}

class LectureMatchTest : public testing::TestWithParam<Case> {};

TEST_P(LectureMatchTest, TheMidiFileHoldsWhatLectureSends) {
  const Case& c = GetParam();
  RenderFolder folder;
  folder.write("tonebell.txt", c.card);
  const Played played = lecture(folder, c.card.size());
  ASSERT_EQ(played.status, c.status);

  const auto outcome = folder.render(Render::Format::Midi, folder.at("tune.mid"), folder.at("tonebell.txt"));
  EXPECT_EQ(outcome.status, c.status) << outcome.stderrText;
  const render_test::SmfFile file = render_test::readSmf(folder.read("tune.mid"));
  ASSERT_EQ(file.fault, "");
  ASSERT_EQ(file.tracks.size(), 1u);
  // A tick is a millisecond.
  ASSERT_EQ(render_test::tempoOf(file.tracks[0]), 1000u * std::uint32_t(file.division));
  Timeline rendered;
  const std::uint64_t first = file.tracks[0].size() > 1 ? file.tracks[0][1].tick : 0;
  for (const auto& event : file.tracks[0]) {
    if (event.bytes[0] < 0xF0) rendered.push_back(entry(event.tick - first, event.bytes));
  }
  EXPECT_EQ(rendered.size(), played.timeline.size());
  const std::size_t common = std::min(rendered.size(), played.timeline.size());
  const auto difference = std::mismatch(rendered.begin(), rendered.begin() + long(common), played.timeline.begin());
  if (difference.first != rendered.begin() + long(common)) {
    ADD_FAILURE() << "event " << (difference.first - rendered.begin()) << ": the file has " << *difference.first
                  << ", Lecture sent " << *difference.second;
  }
}

INSTANTIATE_TEST_SUITE_P(CardFiles, LectureMatchTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
