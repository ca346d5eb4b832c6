// Telling UTF-8 card files from Windows-1252 ones.

#include <gtest/gtest.h>

#include <string>

#include "tune/utf8_scan.h"

namespace {

struct Case {
  const char* what;
  std::string bytes;
  // True needs at least one multi-byte sequence and no malformed one, so empty and plain ASCII
  // texts expect false.
  bool utf8;
};

// A hex escape takes in every hex digit after it, so a new row must not put a letter from a to f
// straight after one. The range rows sit on the edge: F4 8F BF BF is U+10FFFF, F4 90 80 80 would
// be U+110000.
const Case kCases[] = {
    {"nothing", "", false},
    {"plain ASCII", "do re mi\r\n", false},
    {"two-byte letters", "caf\xC3\xA9 no\xC3\xABl\n", true},
    {"the euro sign", "\xE2\x82\xAC", true},
    {"a four-byte sequence", "\xF0\x9F\x8E\xB5", true},
    {"Windows-1252 letters", "\xE9\xE0\n", false},
    {"a Windows-1252 letter after UTF-8 ones", "\xC3\xA9t\xE9", false},
    {"a lone continuation byte", "a\x80", false},
    {"a sequence cut at the end", "ab\xC3", false},
    {"a sequence cut by ASCII", "\xE2\x82z", false},
    {"an overlong two-byte form", "\xC0\xAF", false},
    {"an overlong three-byte form", "\xE0\x80\xAF", false},
    {"an overlong four-byte form", "\xF0\x80\x80\xAF", false},
    {"a surrogate", "\xED\xA0\x80", false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false},
    {"the last code point", "\xF4\x8F\xBF\xBF", true},
    {"a byte that never leads", "\xC3\xA9\xFF", false},
};

TEST(Utf8Scan, JudgesTheWholeText) {
  for (const Case& c : kCases) EXPECT_EQ(looksLikeUtf8(scanUtf8({}, c.bytes)), c.utf8) << c.what;
}

// The reader feeds the file chunk by chunk: a sequence may be split anywhere.
TEST(Utf8Scan, AnySplitGivesTheSameAnswer) {
  for (const Case& c : kCases) {
    // Both ends count: cut 0 and cut size() each feed one empty chunk.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      const std::string_view all(c.bytes);
      // The first scan's result carries an unfinished sequence into the second: the euro sign cut
      // after 1 leaves E2 waiting for 82 AC. Only the final state is judged.
      const Utf8Scan scan = scanUtf8(scanUtf8({}, all.substr(0, cut)), all.substr(cut));
      EXPECT_EQ(looksLikeUtf8(scan), c.utf8) << c.what << ", cut after " << cut;
    }
  }
}

}  // namespace
