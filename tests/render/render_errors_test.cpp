// The errors of Lecture as the renderer gives them: one line on stderr, a
// status that is not 0, and no file under the name asked for, except after a
// last line without its line end, where the lines before it are written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "render/render_folder.h"
#include "render/smf_reader.h"

namespace {

using render_test::RenderFolder;

bool oneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

struct Case {
  const char* name;
  void (*prepare)(const RenderFolder& folder);  // makes the card at "card"
  int status;
  std::string message;  // a part of the line on stderr
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case cases[] = {
    {"MissingCard", [](const RenderFolder&) {}, Render::kMissingCard, "no card file \""},
    {"CardIsAFolder", [](const RenderFolder& f) { std::filesystem::create_directory(f.at("card")); },
     Render::kMissingCard, "\" is not a card file"},
    // Lecture takes a FIFO for a missing file too; the open must not wait for a writer.
    {"CardIsAFifo", [](const RenderFolder& f) { mkfifo(f.at("card").c_str(), 0600); }, Render::kMissingCard,
     "\" is not a card file"},
    // A regular file whose first byte cannot be read: address 0 is never mapped.
    {"CardCannotBeRead",
     [](const RenderFolder& f) { std::filesystem::create_symlink("/proc/self/mem", f.at("card")); },
     Render::kCardUnreadable, "cannot read \""},
};

class RenderErrorTest : public testing::TestWithParam<Case> {};

TEST_P(RenderErrorTest, OneLineAStatusAndNoFile) {
  const Case& c = GetParam();
  for (const Render::Format format : {Render::Format::Midi, Render::Format::Wav}) {
    RenderFolder folder;
    c.prepare(folder);
    const auto outcome = folder.render(format, folder.at("out"), folder.at("card"));
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(oneLine(outcome.stderrText)) << outcome.stderrText;
    EXPECT_EQ(outcome.stderrText.rfind("tonebell: ", 0), 0u) << outcome.stderrText;
    EXPECT_NE(outcome.stderrText.find(c.message), std::string::npos) << outcome.stderrText;
    EXPECT_FALSE(std::filesystem::exists(folder.at("out")));
    std::vector<std::string> left = folder.names();
    std::erase(left, "card");
    EXPECT_EQ(left, std::vector<std::string>{}) << "nothing else is left in the folder";
  }
}

INSTANTIATE_TEST_SUITE_P(Card, RenderErrorTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The card file is never written over, under whatever name it is asked
// for: the tune it holds would be lost to the file made of it.
TEST(RenderError, TheCardFileItselfIsNeverReplaced) {
  struct Way {
    const char* name;
    std::string (*output)(const RenderFolder& folder);  // the card is "card"
  };
  const Way ways[] = {
      {"the same name", [](const RenderFolder& f) { return f.at("card"); }},
      {"another path to it", [](const RenderFolder& f) { return (f.path() / "." / "card").string(); }},
      {"a hard link to it",
       [](const RenderFolder& f) {
         std::filesystem::create_hard_link(f.at("card"), f.at("link"));
         return f.at("link");
       }},
  };
  for (const Way& way : ways) {
    for (const Render::Format format : {Render::Format::Midi, Render::Format::Wav}) {
      RenderFolder folder;
      folder.write("card", "do re mi\n");
      const std::string output = way.output(folder);
      const std::vector<std::string> before = folder.names();
      const auto outcome = folder.render(format, output, folder.at("card"));
      EXPECT_EQ(outcome.status, Render::kOutputFailed) << way.name;
      EXPECT_TRUE(oneLine(outcome.stderrText)) << outcome.stderrText;
      EXPECT_NE(outcome.stderrText.find("\" is the card file; it is left as it is"), std::string::npos)
          << outcome.stderrText;
      EXPECT_EQ(folder.read("card"), "do re mi\n") << way.name;
      EXPECT_EQ(folder.names(), before) << way.name << ": nothing else is left in the folder";
    }
  }
}

TEST(RenderError, LastLineWithoutLineEndIsLeftOutAndSaidSo) {
  for (const Render::Format format : {Render::Format::Midi, Render::Format::Wav}) {
    RenderFolder folder;
    folder.write("tonebell.txt", "ab\ncd,e\xE9");
    const auto outcome = folder.render(format, folder.at("out"), folder.at("tonebell.txt"));
    EXPECT_EQ(outcome.status, 62);
    EXPECT_TRUE(oneLine(outcome.stderrText)) << outcome.stderrText;
    EXPECT_NE(outcome.stderrText.find("the last line has no line end, so \"e\\xE9\" was left out"), std::string::npos)
        << outcome.stderrText;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"out", "tonebell.txt"}));
    if (format == Render::Format::Midi) {
      const render_test::SmfFile file = render_test::readSmf(folder.read("out"));
      ASSERT_EQ(file.fault, "");
      EXPECT_EQ(render_test::hexChannelMessages(file.tracks[0]),
                (std::vector<std::string>{"C0 0E", "90 61 7F", "80 61 00", "90 62 7F", "80 62 00", "C0 0E", "90 63 7F",
                                          "80 63 00", "90 64 7F", "80 64 00"}));
    } else {
      EXPECT_EQ(folder.read("out").size(), 44 + 4 * ((4 * 165 + 4000) * 441 / 10));
    }
  }
}

TEST(RenderError, ALongPieceLeftOutIsShownShort) {
  RenderFolder folder;
  folder.write("tonebell.txt", "a\n" + std::string(100, 'z'));
  const auto outcome = folder.render(Render::Format::Midi, folder.at("out.mid"), folder.at("tonebell.txt"));
  EXPECT_EQ(outcome.status, 62);
  EXPECT_NE(outcome.stderrText.find("\"" + std::string(40, 'z') + "\"... (100 characters) was left out"),
            std::string::npos)
      << outcome.stderrText;
}

TEST(RenderError, APathOnStderrStaysOnOneLine) {
  RenderFolder folder;
  const auto outcome = folder.render(Render::Format::Midi, folder.at("out.mid"), folder.at("a\nb\x01.txt"));
  EXPECT_EQ(outcome.status, Render::kMissingCard);
  EXPECT_TRUE(oneLine(outcome.stderrText)) << outcome.stderrText;
  EXPECT_NE(outcome.stderrText.find("a\\x0Ab\\x01.txt\""), std::string::npos) << outcome.stderrText;
}

// A WAV's sizes are 32 bits, about 6 h 45 min of sound: a tune past that is
// refused before anything is written, the old file kept, whatever the
// notes' length makes of the card's characters.
TEST(RenderError, ATuneTooLongForAWavIsRefusedAtOnce) {
  struct TooLong {
    const char* name;
    std::size_t notes;
    std::uint32_t noteMillis;
  };
  const TooLong tunes[] = {
      {"a million bells", 1'000'000, 165},
      {"one note of 2 s past the end", 12'172, 2000},     // 24,344 s
      {"one note of 20 ms past the end", 1'217'195, 20},  // 24,343.9 s
  };
  for (const TooLong& tune : tunes) {
    RenderFolder folder;
    std::string card;
    for (std::size_t left = tune.notes; left > 0; left -= std::min<std::size_t>(left, 1000))
      card += std::string(std::min<std::size_t>(left, 1000), 'a') + "\n";
    folder.write("card", card);
    folder.write("out.wav", "old");
    Render::Settings settings;
    settings.notes.noteMillis = tune.noteMillis;
    const auto outcome = folder.render(Render::Format::Wav, folder.at("out.wav"), folder.at("card"), settings);
    EXPECT_EQ(outcome.status, Render::kOutputFailed) << tune.name;
    EXPECT_TRUE(oneLine(outcome.stderrText)) << tune.name << ": " << outcome.stderrText;
    EXPECT_NE(outcome.stderrText.find("out.wav\": the tune is longer than a WAV file holds (at most 6:45:43.886)"),
              std::string::npos)
        << tune.name << ": " << outcome.stderrText;
    EXPECT_EQ(folder.read("out.wav"), "old") << tune.name;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"card", "out.wav"})) << tune.name;
  }
}

}  // namespace
