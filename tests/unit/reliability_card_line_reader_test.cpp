// A read that fails shows as a failure, and no card line that depends on the
// bytes it could not read is handed over first.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tune/card_line_reader.h"

namespace {

using Result = CardLineReader::Result;

struct Case {
  const char* name;
  std::string data;
  std::size_t failAt;  // the first byte that cannot be read
  std::vector<std::string> lines;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::string kQ254(254, 'q');
const std::string kA255(255, 'a');

class FailingReadTest : public testing::TestWithParam<Case> {};

TEST_P(FailingReadTest, ReportsTheFailureAfterTheCardLinesReadWhole) {
  const Case& c = GetParam();
  std::size_t at = 0;
  // One byte a read, as a pipe may give them, failing at failAt.
  CardLineReader reader([&](char* buffer, int) {
    if (at == c.data.size()) return 0;
    if (at >= c.failAt) return -1;
    *buffer = c.data[at++];
    return 1;
  });
  std::vector<std::string> lines;
  std::string line;
  Result last = Result::Line;
  while (!reader.atEnd()) {
    last = reader.readLine(line);
    if (last != Result::Line) break;
    lines.push_back(line);
  }
  EXPECT_EQ(last, Result::ReadFailed);
  EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    CardLineReader, FailingReadTest,
    testing::Values(
        // Whole, the quote before CR LF goes: the card line is kQ254.
        Case{"QuotedFullLineEndUnread", "a\n\"" + kQ254 + "\"\r\n", 2 + 1 + 254 + 2, {"a"}},
        Case{"PlainFullLineEndUnread", "a\n" + kA255 + "\r\n", 2 + 255 + 1, {"a"}},
        Case{"FailureAfterTheLineEnd", "a\n" + kA255 + "\r\nb\n", 2 + 255 + 2, {"a", kA255}},
        Case{"FailureInsideALine", "a\nbc\n", 3, {"a"}},
        Case{"FailureAtAFinalCtrlZ", "a\n\x1A", 2, {"a"}}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
