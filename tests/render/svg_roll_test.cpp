// The piano roll: a bar a note where its moment and its pitch put it, the
// character on it where it fits, a line at each card line's start, text a
// browser reads whatever the card holds, and a header that frames what was
// played. (tests/real/render_svg_test.sh reads it with an XML parser and
// shows it in a browser.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/render_folder.h"
#include "tune/utf8_scan.h"

namespace {

using render_test::RenderFolder;

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// The value of the attribute of each element that begins with start.
std::vector<std::string> attributes(const std::string& text, const std::string& start, const std::string& name) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    const std::size_t end = text.find('>', at + start.size());
    const std::size_t value = text.find(" " + name + "=\"", at);
    if (value == std::string::npos || value > end) continue;
    const std::size_t first = value + name.size() + 3;
    found.push_back(text.substr(first, text.find('"', first) - first));
  }
  return found;
}

// The text of each element that begins with start.
std::vector<std::string> texts(const std::string& text, const std::string& start) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    const std::size_t first = text.find('>', at) + 1;
    found.push_back(text.substr(first, text.find('<', first) - first));
  }
  return found;
}

std::string roll(const std::string& card, const NoteSettings& notes = {}, const std::string& name = "tonebell.txt") {
  RenderFolder folder;
  folder.write(name, card);
  Render::Settings settings;
  settings.notes = notes;
  const auto outcome = folder.render(Render::Format::Svg, folder.at("roll.svg"), folder.at(name), settings);
  EXPECT_EQ(outcome.status, 0) << outcome.stderrText;
  EXPECT_EQ(outcome.stderrText, "");
  return folder.read("roll.svg");
}

TEST(SvgRoll, ABarANoteAtItsMomentAndPitchLabelledWithItsCharacter) {
  const std::string svg = roll("Ab\xE9,do\n<&>\n");
  EXPECT_EQ(count(svg, "<rect class=\"note\""), 8u);
  EXPECT_EQ(attributes(svg, "<rect class=\"note\"", "x"),
            (std::vector<std::string>{"0", "16.5", "33", "49.5", "66", "82.5", "99", "115.5"}))
      << "100 px a second, a note after the other";
  EXPECT_EQ(attributes(svg, "<rect class=\"note\"", "y"),
            (std::vector<std::string>{"620", "290", "220", "270", "160", "670", "890", "650"}))
      << "ten pixels a semitone, note 127 at the top";
  EXPECT_EQ(attributes(svg, "<rect class=\"note\"", "width"), std::vector<std::string>(8, "16.5"));
  EXPECT_EQ(attributes(svg, "<rect class=\"note\"", "height"), std::vector<std::string>(8, "10"));
  EXPECT_EQ(texts(svg, "<text class=\"label\""),
            (std::vector<std::string>{"A", "b", "\xC3\xA9", "d", "o", "&lt;", "&amp;", "&gt;"}));
  EXPECT_NE(svg.find("<title>\xE2\x80\x9C\xC3\xA9\xE2\x80\x9D 233, note 105 A7, at 0:00.330</title>"),
            std::string::npos)
      << "hovering tells the character, its code, the note and its moment";
  EXPECT_EQ(attributes(svg, "<line class=\"line\"", "x1"), (std::vector<std::string>{"0", "49.5", "82.5"}))
      << "a line at each card line's start";
  EXPECT_NE(svg.find(">tonebell.txt: 8 notes, 0:01.320; program 15 on channel 1, 165 ms a note</text>"),
            std::string::npos);
}

TEST(SvgRoll, TheHeaderFramesThePlayedRowsAndTheWholeTune) {
  struct Case {
    const char* name;
    std::string card;
    NoteSettings notes;
    std::vector<std::string> frame;  // width, height, the view's top, width and height, the rows' top and height
  };
  const Case cases[] = {
      // Notes 97 to 99, a row either side: 96 to 100; 30 px of roll, made 400 for the heading.
      {"three notes", "abc\n", {}, {"440", "94", "236", "440", "94", "270", "50"}},
      {"a long tune", std::string(200, 'a') + "\n", {}, {"3350", "74", "256", "3350", "74", "290", "30"}},
      {"none: an octave about middle C", "\n", {}, {"440", "174", "516", "440", "174", "550", "130"}},
      {"the lowest and the highest",
       std::string("\x00\x7F\n", 3),
       {},
       {"440", "1324", "-34", "440", "1324", "0", "1280"}},
      {"two octaves down, 2 s a note",
       "abc\n",
       {std::uint8_t(14), 0, 2000, -24},
       {"650", "94", "476", "650", "94", "510", "50"}},
  };
  for (const Case& c : cases) {
    const std::string svg = roll(c.card, c.notes);
    const std::string viewBox = attributes(svg, "<svg ", "viewBox").at(0);
    ASSERT_EQ(viewBox.substr(0, 4), "-40 ") << c.name;
    std::vector<std::string> fields = {attributes(svg, "<svg ", "width").at(0),
                                       attributes(svg, "<svg ", "height").at(0)};
    for (std::size_t from = 4, space = 0; space != std::string::npos; from = space + 1) {
      space = viewBox.find(' ', from);
      fields.push_back(viewBox.substr(from, space - from));
    }
    fields.push_back(attributes(svg, "<clipPath id=\"rows\"><rect ", "y").at(0));
    fields.push_back(attributes(svg, "<clipPath id=\"rows\"><rect ", "height").at(0));
    std::vector<std::string> frame;
    for (const std::string& field : fields) frame.push_back(std::to_string(std::stoll(field)));
    EXPECT_EQ(frame, c.frame) << c.name;
  }
}

TEST(SvgRoll, ACharacterWhereItFitsOnly) {
  struct Case {
    std::uint32_t noteMillis;
    std::size_t labels;
  };
  const Case cases[] = {{20, 0}, {79, 0}, {80, 3}, {2000, 3}};
  for (const Case& c : cases) {
    const std::string svg = roll("abc\n", {std::uint8_t(14), 0, c.noteMillis, 0});
    EXPECT_EQ(count(svg, "<rect class=\"note\""), 3u) << c.noteMillis;
    EXPECT_EQ(count(svg, "class=\"label\""), c.labels) << c.noteMillis << " ms";
  }
}

// XML takes no control character, escaped or not, nor bytes that are not
// UTF-8: every byte of a card and of its name comes out as text a browser reads.
TEST(SvgRoll, EveryByteComesOutAsText) {
  std::string card;
  for (int byte = 0; byte < 256; ++byte)
    if (byte != '\n') card += std::string("x") + char(byte) + "\n";
  const std::string svg = roll(card, {}, "a<b>&\x01\xE9.txt");
  const Utf8Scan scan = scanUtf8({}, svg);
  EXPECT_FALSE(scan.invalid);
  EXPECT_EQ(scan.pending, 0);
  for (const char c : svg) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
  EXPECT_NE(svg.find("<title>a&lt;b&gt;&amp;?\xC3\xA9.txt</title>"), std::string::npos);
  EXPECT_EQ(count(svg, "<rect class=\"note\""), count(svg, "<title>") - 1);
  EXPECT_EQ(svg.find("\xE2\x80\x9C\x01"), std::string::npos) << "a control code is told by its number";
  EXPECT_NE(svg.find("<title>code 1, note 1 C#-1"), std::string::npos);
}

}  // namespace
