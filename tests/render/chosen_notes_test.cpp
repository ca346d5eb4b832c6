// A render with the musician's choices: the MIDI file holds what Lecture
// sends with the same choices, at the same moments; its track takes the
// card's name when the card was named; and a render tells, when asked, what
// it wrote.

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
#include "render/tune_length.h"
#include "support/desktop_fixture.h"
#include "support/lecture_setup.h"

namespace {

using render_test::RenderFolder;

// Plays one card two ways with the same NoteSettings and compares the results. lecture() sends it
// through CardPlayback into a MidiRecorder, a folder render writes a MIDI file that readSmf takes
// apart, and both end as lists of "at time: bytes" text counted from the first channel message, so
// comparing the vectors shows a message added, lost or moved. The other tests hold the track name,
// the summary on stderr and tuneLength's text against fixed answers. The renderer gets its
// settings as an argument, while NotePlayer keeps them as shared state that has to be put back
// after playing.
Render::Settings chosen(const NoteSettings& notes) {
  Render::Settings settings;
  settings.notes = notes;
  return settings;
}

// "at 100: 99 29 7F", from the first message on.
std::vector<std::string> timeline(const render_test::SmfFile& file) {
  // Events whose first byte is 0xF0 or more, such as the tempo and the end of track, have no
  // counterpart in Lecture's recording and are passed over. Ticks are set against Lecture's
  // milliseconds without conversion, which holds only while a tick lasts one millisecond.
  std::vector<std::string> out;
  const auto& track = file.tracks.at(0);
  std::uint64_t first = 0;
  bool any = false;
  for (const auto& event : track) {
    if (event.bytes[0] >= 0xF0) continue;
    // A flag marks the zero point because the first message may itself stand at tick 0; testing
    // first == 0 instead would move the zero to a later message.
    if (!any) first = event.tick;
    any = true;
    out.push_back("at " + std::to_string(event.tick - first) + ": " + render_test::hexBytes(event.bytes));
  }
  return out;
}

// Lecture of the folder's tonebell.txt on the memory screen, with the
// choices, until Esc after the whole card.
std::vector<std::string> lecture(const RenderFolder& folder, const NoteSettings& notes, std::size_t cardBytes) {
  // CardPlayback is given no path, so the folder has to be the working directory while it runs.
  // The inner block ends the fixture and the recorder before the old directory comes back.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  std::vector<std::string> out;
  {
    testing_support::DesktopFixture fixture;
    platform::MidiRecorder midi;
    platform::useMidiRecorder(midi);
    testing_support::setUpForLecture();
    NotePlayer::useSettings(notes);
    // A byte plays one note at most, so bytes times noteMillis bounds the tune, with a second to
    // spare. For a 33-byte card at 2000 ms, Esc comes 67,000 ms after the start; an Esc during the
    // tune would cut the recording short.
    const std::uint32_t end = fixture.screen().millis() + std::uint32_t(cardBytes) * notes.noteMillis + 1000;
    fixture.screen().keyPress(end, VK_ESCAPE, 27);
    CardPlayback();
    // The settings outlive this call, so the defaults go back before another test plays through
    // NotePlayer.
    NotePlayer::useSettings({});
    // front() is reached only inside the loop, so a recording without messages gives an empty
    // list.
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
  // A row's settings are the program, the channel, the milliseconds a note and the shift in
  // semitones. The shift of 127 takes every note above 0 past the top of MIDI's range; no outcome
  // is fixed for that here, only that both ways treat it alike.
  const Case cases[] = {
      {"piano, drums' channel, 100 ms, two octaves down", {std::uint8_t(0), 9, 100, -24}},
      {"no program change, 2 s, a fifth up", {std::nullopt, 15, 2000, 7}},
      {"the shortest notes, far up", {std::uint8_t(127), 3, 20, 127}},
  };
  // The length is spelled out because the literal holds a zero byte, where a plain conversion to a
  // string would stop. The 32 bytes run through the line feed after it, and the one added makes an
  // empty last line.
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
  // A note is the byte's low seven bits less 24: 41 becomes 29, 62 becomes 4A, and E9 gives 69,
  // then 51. Channel 9 turns the status bytes C0, 90 and 80 into C9, 99 and 89. Where two notes
  // meet, as at 100, the release comes before the next strike.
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

TEST(ChosenNotes, ANamedCardNamesTheTrackFirst) {
  RenderFolder folder;
  folder.write("Greensleeves \xE9.txt", "ab\n");
  Render::Settings settings;
  settings.trackNamed = true;
  const auto outcome = folder.render(Render::Format::Midi, folder.at("g.mid"), folder.at("Greensleeves \xE9.txt"), settings);
  ASSERT_EQ(outcome.status, 0) << outcome.stderrText;
  const render_test::SmfFile named = render_test::readSmf(folder.read("g.mid"));
  ASSERT_EQ(named.fault, "");
  const std::string name = "Greensleeves \xE9.txt";
  // The reader leaves the length out of a meta event's bytes, so the name follows FF 03 directly.
  std::vector<std::uint8_t> meta = {0xFF, 0x03};
  meta.insert(meta.end(), name.begin(), name.end());
  ASSERT_GE(named.tracks[0].size(), 3u);
  EXPECT_EQ(named.tracks[0][0].bytes, meta) << "the file's name, without its folder";
  EXPECT_EQ(named.tracks[0][0].tick, 0u);
  EXPECT_EQ(render_test::tempoOf(named.tracks[0]), 330'000u) << "and the tempo beside it";
  // One program change, then a strike and a release for each of the two notes.
  EXPECT_EQ(render_test::hexChannelMessages(named.tracks[0]).size(), 5u);

  // Not named: as ever, no name at all.
  ASSERT_EQ(folder.render(Render::Format::Midi, folder.at("u.mid"), folder.at("Greensleeves \xE9.txt")).status, 0);
  const render_test::SmfFile unnamed = render_test::readSmf(folder.read("u.mid"));
  ASSERT_EQ(unnamed.fault, "");
  for (const auto& event : unnamed.tracks[0])
    EXPECT_FALSE(event.bytes.size() >= 2 && event.bytes[0] == 0xFF && event.bytes[1] == 0x03);
}

TEST(ChosenNotes, ASummaryWhenAskedOnceTheFileIsWritten) {
  RenderFolder folder;
  folder.write("tonebell.txt", "Ab\xE9,do\n");
  folder.write("open.txt", "ab\ncd");
  Render::Settings settings;
  settings.summary = true;
  struct Case {
    Render::Format format;
    const char* output;
    const char* card;
    NoteSettings notes;
    int status;
    std::string said;
  };
  // The line has six bytes but five notes, as the comma is not played: 5 times 165 ms is 0.825 s,
  // and 5 times 2000 ms is 10 s.
  const Case cases[] = {
      {Render::Format::Midi, "a.mid", "tonebell.txt", {}, 0, "\"a.mid\" written: 5 notes, 0:00.825\n"},
      {Render::Format::Wav, "a.wav", "tonebell.txt", {}, 0, "\"a.wav\" written: 5 notes, 0:00.825\n"},
      {Render::Format::Svg, "a.svg", "tonebell.txt", {std::uint8_t(14), 0, 2000, 0}, 0, "\"a.svg\" written: 5 notes, 0:10.000\n"},
      // A failure or a card cut short says only what went wrong.
      {Render::Format::Midi, "b.mid", "missing.txt", {}, Render::kMissingCard, "no card file"},
      {Render::Format::Midi, "c.mid", "open.txt", {}, Render::kMissingLineEnd, "was left out"},
  };
  for (const Case& c : cases) {
    // The summary stays switched on for the failing rows too, which shows that it is held back
    // there.
    settings.notes = c.notes;
    const auto outcome = folder.render(c.format, folder.at(c.output), folder.at(c.card), settings);
    EXPECT_EQ(outcome.status, c.status) << c.output;
    const std::string said = outcome.stderrText;
    // The first line feed must also be the last character. An empty text gets past this line,
    // because npos equals size() - 1 wrapped round, and is caught by the comparisons below.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    if (c.status == 0) {
      // substr(1) drops the opening quote of the expected text so that the folder's path can go
      // between the quote and the file name.
      EXPECT_EQ(said, "tonebell: \"" + folder.at("") + c.said.substr(1)) << c.output;
    } else {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
}

TEST(TuneLength, MinutesSecondsAndMilliseconds) {
  struct Case {
    std::uint64_t millis;
    const char* text;
  };
  // The rows sit on both sides of each carry. Hours appear only from 3,600,000 ms on, and then the
  // minutes are padded to two digits: 3,723,004 ms is 1 h, 2 min and 3.004 s. The hours themselves
  // may grow past two digits.
  const Case cases[] = {
      {0, "0:00.000"},
      {165, "0:00.165"},
      {59'999, "0:59.999"},
      {60'000, "1:00.000"},
      {320'925, "5:20.925"},
      {3'599'999, "59:59.999"},
      {3'600'000, "1:00:00.000"},
      {3'723'004, "1:02:03.004"},
      {360'000'000, "100:00:00.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(tuneLength(c.millis), c.text) << c.millis;
}

}  // namespace
