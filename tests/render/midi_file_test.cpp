// The MIDI file: format 0, one track, a millisecond a tick, the note rules'
// messages at their moments, and an end of track at the last release.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/render_folder.h"
#include "render/smf_reader.h"

namespace {

using render_test::RenderFolder;

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

TEST(MidiFile, WorkedExampleByteForByte) {
  RenderFolder folder;
  folder.write("tonebell.txt", "Ab\xE9\n");
  const auto outcome = folder.render(Render::Format::Midi, folder.at("abe.mid"), folder.at("tonebell.txt"));
  ASSERT_EQ(outcome.status, 0) << outcome.stderrText;
  EXPECT_EQ(outcome.stderrText, "");
  const std::string expected =
      bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x4A,  // format 0, one track, 330 a quarter
             'M', 'T', 'r', 'k', 0, 0, 0, 41,                          //
             0x00, 0xFF, 0x51, 0x03, 0x05, 0x09, 0x10,                 // 330000 us a quarter
             0x00, 0xC0, 0x0E,                                         //
             0x00, 0x90, 0x41, 0x7F, 0x81, 0x25, 0x80, 0x41, 0x00,     // 165 ticks apart
             0x00, 0x90, 0x62, 0x7F, 0x81, 0x25, 0x80, 0x62, 0x00,     //
             0x00, 0x90, 0x69, 0x7F, 0x81, 0x25, 0x80, 0x69, 0x00,     //
             0x00, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(folder.read("abe.mid"), expected);
}

TEST(MidiFile, WorkedExampleReadsBackWithItsTimes) {
  RenderFolder folder;
  folder.write("tonebell.txt", "Ab\xE9\n");
  ASSERT_EQ(folder.render(Render::Format::Midi, folder.at("abe.mid"), folder.at("tonebell.txt")).status, 0);
  const render_test::SmfFile file = render_test::readSmf(folder.read("abe.mid"));
  ASSERT_EQ(file.fault, "");
  EXPECT_EQ(file.format, 0);
  ASSERT_EQ(file.tracks.size(), 1u);
  const auto& track = file.tracks[0];
  // A tick lasts tempo / division microseconds: one millisecond.
  EXPECT_EQ(render_test::tempoOf(track) / std::uint32_t(file.division), 1000u);
  EXPECT_EQ(render_test::hexChannelMessages(track),
            (std::vector<std::string>{"C0 0E", "90 41 7F", "80 41 00", "90 62 7F", "80 62 00", "90 69 7F", "80 69 00"}));
  std::vector<std::uint64_t> ticks;
  for (const auto& event : track) ticks.push_back(event.tick);
  // The tempo, the seven messages, the end of track.
  EXPECT_EQ(ticks, (std::vector<std::uint64_t>{0, 0, 0, 165, 165, 330, 330, 495, 495}));
  EXPECT_EQ(track.back().bytes, (std::vector<std::uint8_t>{0xFF, 0x2F}));
}

TEST(MidiFile, ACardWithoutNotesGivesATrackWithTempoAndEndOnly) {
  RenderFolder folder;
  for (const char* card : {"", "\x1A"}) {
    folder.write("tonebell.txt", card);
    ASSERT_EQ(folder.render(Render::Format::Midi, folder.at("none.mid"), folder.at("tonebell.txt")).status, 0);
    const render_test::SmfFile file = render_test::readSmf(folder.read("none.mid"));
    ASSERT_EQ(file.fault, "");
    ASSERT_EQ(file.tracks.size(), 1u);
    EXPECT_EQ(file.tracks[0].size(), 2u) << "the tempo and the end of track";
  }
}

// A long tune: delta times stay within one note, the file's track length
// matches what follows it, and every line starts on the bells again.
TEST(MidiFile, ALongTuneReadsBackWhole) {
  RenderFolder folder;
  std::string card;
  for (int line = 0; line < 2000; ++line) card += std::string(40, char('A' + line % 26)) + "\n";
  folder.write("tonebell.txt", card);
  ASSERT_EQ(folder.render(Render::Format::Midi, folder.at("long.mid"), folder.at("tonebell.txt")).status, 0);
  const render_test::SmfFile file = render_test::readSmf(folder.read("long.mid"));
  ASSERT_EQ(file.fault, "");
  const auto messages = render_test::hexChannelMessages(file.tracks[0]);
  ASSERT_EQ(messages.size(), 2000u * 81);
  EXPECT_EQ(messages[81], "C0 0E");
  EXPECT_EQ(messages[82], "90 42 7F");
  EXPECT_EQ(file.tracks[0].back().tick, 2000u * 40 * 165);
}

}  // namespace

// A UTF-8 card file renders its bytes as ever, told once on stderr; a
// Windows-1252 one is told nothing.
TEST(MidiFile, AUtf8CardIsToldOnceAndRenderedAsItsBytes) {
  RenderFolder folder;
  folder.write("latin.txt", "Ab\xE9\n");
  folder.write("utf8.txt", "Ab\xC3\xA9\n\xC3\xA9t\xC3\xA9\n");
  const auto latin = folder.render(Render::Format::Midi, folder.at("latin.mid"), folder.at("latin.txt"));
  ASSERT_EQ(latin.status, 0);
  EXPECT_EQ(latin.stderrText, "");
  const auto outcome = folder.render(Render::Format::Midi, folder.at("utf8.mid"), folder.at("utf8.txt"));
  ASSERT_EQ(outcome.status, 0) << outcome.stderrText;
  const auto lines = std::count(outcome.stderrText.begin(), outcome.stderrText.end(), '\n');
  EXPECT_EQ(lines, 1) << outcome.stderrText;
  EXPECT_NE(outcome.stderrText.find("iconv -f UTF-8 -t WINDOWS-1252"), std::string::npos) << outcome.stderrText;
  const render_test::SmfFile file = render_test::readSmf(folder.read("utf8.mid"));
  ASSERT_EQ(file.tracks.size(), 1u);
  std::vector<std::string> noteOns;
  for (const std::string& message : render_test::hexChannelMessages(file.tracks[0]))
    if (message.starts_with("90 ")) noteOns.push_back(message.substr(3, 2));
  EXPECT_EQ(noteOns, (std::vector<std::string>{"41", "62", "43", "29", "43", "29", "74", "43", "29"}))
      << "a note a byte, each byte's low seven bits";
}
