/*
 * Feeds byte strings to CardLineReader through a callback and compares the card lines it returns
 * and the result that stopped it. A table covers commas, quotes, line ends, the final Ctrl-Z and
 * over-long lines; further tests place data across the buffer boundary, record the sizes asked for
 * and make a read fail. Callers ask atEnd before readLine and stop at a result other than Line,
 * which is the order readAll follows.
 */
#include "tune/card_line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Result = CardLineReader::Result;

struct Played {
  std::vector<std::string> lines;
  Result last = Result::Line;  // what stopped the reading, Line at the end of the file
};

// Reads everything as the card playback does. The source hands out at most
// chunk bytes per read.
Played readAll(const std::string& data, int chunk = CardLineReader::kChunk) {
  std::size_t at = 0;
  // The callback returns the number of bytes copied; 0, once at has reached the size, means the
  // end of the data.
  CardLineReader reader([&](char* buffer, int size) {
    const std::size_t count = std::min({data.size() - at, std::size_t(size), std::size_t(chunk)});
    std::memcpy(buffer, data.data() + at, count);
    at += count;
    return int(count);
  });
  // last keeps its initial Line when atEnd ends the loop, so an empty file gives no lines and
  // Line.
  Played played;
  std::string line;
  while (!reader.atEnd()) {
    played.last = reader.readLine(line);
    if (played.last != Result::Line) break;
    played.lines.push_back(line);
  }
  return played;
}

struct Case {
  const char* name;
  std::string data;
  std::vector<std::string> lines;
  Result last = Result::Line;
};

// GoogleTest finds this by argument type and prints the case's name instead of a dump of its
// bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// 255 characters is the longest card line: 300 come back as 255 and 45, 600 as 255, 255 and 90.
const std::string kA255(255, 'a');

// A comma ends a plain line unless it is the first character: "a,,b" gives "a" and ",b". An
// opening quote is dropped and protects commas up to the closing quote; quotes further inside a
// plain line are kept. A CR goes when a line feed or a splitting comma follows, and stays
// otherwise. One Ctrl-Z as the very last byte is ignored, so with two of them the first is text
// without a line end.
std::vector<Case> cases() {
  // A separator right after 255 characters belongs to the full line and adds no empty one. Other
  // text there starts a new line under the same rules: a leading quote is dropped again, while in
  // b" the quote is kept.
  return {
      {"OneLine", "do re mi\r\n", {"do re mi"}},
      {"CommasSplit", "do,re, mi\r\n", {"do", "re", " mi"}},
      {"LeadingCommaKept", "a,,b\r\n", {"a", ",b"}},
      {"Quoted", "\"do, re\",mi\r\n", {"do, re", "mi"}},
      {"QuotedToLineEnd", "\"do, re\"\r\n", {"do, re"}},
      {"QuotedCommaAfterOtherKept", "\"a,b\",c\n", {"a,b", "c"}},
      {"QuotedEmpty", "\"\n\"\"\n", {"", ""}},
      {"QuotedKeepsCrBeforeComma", "\"a\r,b\"\r\n", {"a\r,b"}},
      {"QuotedClosingQuoteThenQuoteRule", "\"x\"\",y\n", {"x", "y"}},
      {"QuotesInsidePlainKept", "do \"re\" mi,a\"b\",c\n", {"do \"re\" mi", "a\"b\"", "c"}},
      {"LoneCrKept", "do\rre\r\n", {"do\rre"}},
      {"CrBeforePlainCommaRemoved", "a\r,b\n", {"a", "b"}},
      {"LfLikeCrLf", "a,b\nc\n", {"a", "b", "c"}},
      {"CrLfLikeLf", "a,b\r\nc\r\n", {"a", "b", "c"}},
      {"EmptyLines", "a\n\n\r\nb\n", {"a", "", "", "b"}},
      {"OnlyCrLf", "\r\n", {""}},
      {"ControlAndHighBytesKept", "\t\x01\xE9\xFF\n", {"\t\x01\xE9\xFF"}},
      {"FinalCtrlZNotPlayed", "a\r\n\x1A", {"a"}},
      {"CtrlZInLinePlayed", "a\x1A\r\n", {"a\x1A"}},
      {"CtrlZLinePlayed", "\x1A\n", {"\x1A"}},
      {"TwoFinalCtrlZ", "a\n\x1A\x1A", {"a"}, Result::MissingLineEnd},
      {"MissingLineEnd", "a\nb", {"a"}, Result::MissingLineEnd},
      {"MissingLineEndAfterCr", "a\nb\r", {"a"}, Result::MissingLineEnd},
      {"MissingLineEndThenCtrlZ", "a\nb\x1A", {"a"}, Result::MissingLineEnd},
      {"EmptyFile", "", {}},
      {"OnlyCtrlZ", "\x1A", {}},
      {"Long300", std::string(300, 'a') + "\r\n", {kA255, std::string(45, 'a')}},
      {"Long600", std::string(600, 'b') + "\n", {std::string(255, 'b'), std::string(255, 'b'), std::string(90, 'b')}},
      {"Full255ThenCrLf", kA255 + "\r\n", {kA255}},
      {"Full255ThenLf", kA255 + "\n", {kA255}},
      {"Full255ThenComma", kA255 + ",b\n", {kA255, "b"}},
      {"Full255ThenCrComma", kA255 + "\r,b\n", {kA255, "b"}},
      {"Full255ThenLoneCr", kA255 + "\rb\n", {kA255, "\rb"}},
      {"Full255CutBeforeQuote", kA255 + "\"b\n", {kA255, "b"}},
      {"QuotedFull255ThenQuoteComma", "\"" + kA255 + "\",x\n", {kA255, "x"}},
      {"QuotedFull255ThenQuoteLf", "\"" + kA255 + "\"\n", {kA255}},
      {"QuotedFull255ThenQuoteCrLf", "\"" + kA255 + "\"\r\n", {kA255}},
      {"QuotedFull255ThenCrLf", "\"" + kA255 + "\r\n", {kA255}},
      {"QuotedFull255ThenTwoQuotesComma", "\"" + kA255 + "\"\",z\r\n", {kA255, "z"}},
      {"QuotedFull255EndingInAQuoteThenTwoQuotesComma", "\"" + std::string(254, 'a') + "\"\"\",z\n",
       {std::string(254, 'a') + "\"", "z"}},
      {"QuotedFull255Cut", "\"" + kA255 + "b\"\n", {kA255, "b\""}},
      {"Full255ThenEndOfData", kA255 + "b", {kA255}, Result::MissingLineEnd},
  };
}

class CardLineReaderCases : public testing::TestWithParam<Case> {};

TEST_P(CardLineReaderCases, ReadsCardLines) {
  const Case& c = GetParam();
  // Whole chunks, and a source that gives one byte per read, so every
  // look-ahead crosses a refill.
  for (int chunk : {CardLineReader::kChunk, 1}) {
    const Played played = readAll(c.data, chunk);
    EXPECT_EQ(played.lines, c.lines) << "chunk " << chunk;
    EXPECT_EQ(played.last, c.last) << "chunk " << chunk;
  }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rules, CardLineReaderCases, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

// The buffer boundary: card lines and the final Ctrl-Z placed around byte 2048.
TEST(CardLineReader, CrossesTheBufferBoundary) {
  for (std::size_t offset : {2043, 2044, 2045, 2046, 2047, 2048}) {
    std::string data;
    std::vector<std::string> expected;
    // Stops 1 to 10 bytes short of the offset, and the x's fill that gap. For 2043 the data
    // reaches 2040, three x's follow, yz takes 2043 and 2044, CR LF 2045 and 2046, and Ctrl-Z is
    // byte 2047, the last of the first buffer.
    while (data.size() + 10 < offset) {
      data += "abcdefg,h\n";
      expected.insert(expected.end(), {"abcdefg", "h"});
    }
    // «yz» CR LF starts at the offset.
    const std::string last = std::string(offset - data.size(), 'x') + "yz";
    data += last + "\r\n\x1A";
    expected.push_back(last);
    const Played played = readAll(data);
    EXPECT_EQ(played.lines, expected) << offset;
    EXPECT_EQ(played.last, Result::Line) << offset;
  }
}

TEST(CardLineReader, FinalCtrlZAtTheBufferBoundary) {
  // Counting from 0, Ctrl-Z is byte 2046, 2047 or 2048. At 2047 it fills the buffer exactly, so
  // another read is needed to learn that nothing follows.
  for (std::size_t size : {2047, 2048, 2049}) {
    std::string data(size - 2, 'q');
    data += "\n\x1A";
    const Played played = readAll(data);
    // Rounds up the number of 255-character pieces: 2045 q's make eight full lines and one of 5,
    // so 9.
    EXPECT_EQ(played.lines.size(), (size - 2 + 254) / 255) << size;
    EXPECT_EQ(played.last, Result::Line) << size;

    data.back() = 'z';  // no longer a final Ctrl-Z: a last line without its end
    EXPECT_EQ(readAll(data).last, Result::MissingLineEnd) << size;
  }
}

TEST(CardLineReader, AsksForWholeChunks) {
  std::vector<int> asked;
  const std::string data(5000, '\n');
  std::size_t at = 0;
  CardLineReader reader([&](char* buffer, int size) {
    asked.push_back(size);
    const std::size_t count = std::min(data.size() - at, std::size_t(size));
    std::memcpy(buffer, data.data() + at, count);
    at += count;
    return int(count);
  });
  std::string line;
  int lines = 0;
  while (!reader.atEnd()) {
    ASSERT_EQ(reader.readLine(line), Result::Line);
    ++lines;
  }
  EXPECT_EQ(lines, 5000);
  // With chunks of 2048 the 5000 bytes arrive as 2048, 2048 and 904, and a fourth read returns 0
  // to show the end.
  EXPECT_EQ(asked, std::vector<int>(4, CardLineReader::kChunk));
}

// The first read holds one whole line and the start of another. The whole line is still delivered;
// the failure shows when b needs more data.
TEST(CardLineReader, ReportsAFailedRead) {
  int reads = 0;
  CardLineReader reader([&](char* buffer, int) {
    if (++reads > 1) return -1;
    std::memcpy(buffer, "a\nb", 3);
    return 3;
  });
  std::string line;
  ASSERT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readLine(line), Result::Line);
  EXPECT_EQ(line, "a");
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readLine(line), Result::ReadFailed);
  // A failed read does not count as the end of the file, and asking again reports it again. A loop
  // that tests atEnd alone would therefore not stop here.
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readLine(line), Result::ReadFailed);
}

}  // namespace
