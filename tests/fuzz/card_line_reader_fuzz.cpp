// File bytes in, card lines out. Every card line holds at most 255
// characters and no LF; one that the rules end within 255 is never cut;
// every byte of the file is played, a separator or the final Ctrl-Z; the
// same bytes give the same card lines however the reads are cut; a read
// that fails shows as a failure, never as the end.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "tune/card_line_reader.h"

namespace {

using Result = CardLineReader::Result;

struct Played {
  std::vector<std::string> lines;
  Result last = Result::Line;  // Line when the end was reached
  std::string partial;         // what the failing read step had kept
};

// Hands out the data in reads of the sizes given in turn (the last repeats),
// each at most what was asked; failing, when failAt is set, at the first read
// that would pass that many bytes.
struct ChunkedSource {
  std::string_view data;
  std::vector<int> sizes;
  std::size_t failAt = std::string_view::npos;
  std::size_t at = 0;
  std::size_t reads = 0;

  int operator()(char* buffer, int size) {
    check(size > 0, "a read asks for at least one byte");
    if (at >= failAt) return -1;
    const int wanted = sizes[std::min(reads++, sizes.size() - 1)];
    std::size_t count = std::min({data.size() - at, std::size_t(size), std::size_t(wanted)});
    if (failAt != std::string_view::npos && at + count > failAt) return -1;
    std::memcpy(buffer, data.data() + at, count);
    at += count;
    return int(count);
  }
};

Played readAll(ChunkedSource source) {
  CardLineReader reader(std::ref(source));
  Played played;
  std::string line;
  // A file of n bytes cannot make more than n + 1 card lines; more is a loop.
  for (std::size_t steps = 0; !reader.atEnd(); ++steps) {
    check(steps <= source.data.size(), "more card lines than bytes");
    played.last = reader.readLine(line);
    if (played.last != Result::Line) {
      played.partial = line;
      break;
    }
    check(line.size() <= CardLineReader::kMaxLineLength, "a card line over 255 characters");
    check(line.find('\n') == std::string::npos, "an LF inside a card line");
    played.lines.push_back(line);
  }
  return played;
}

constexpr char kQuote = '"';

// What may stand after a card line's characters in the file, by the kind of
// the card line: its end, and for a quoted one the quotes the rules remove.
// A card line of 255 characters may also be cut with nothing after it, when
// the rules would make it longer.
const std::vector<std::string_view>& endings(bool quoted) {
  static const std::vector<std::string_view> plain = {"\n", "\r\n", ",", "\r,"};
  static const std::vector<std::string_view> inQuotes = {"\n",  "\r\n",  "\"\n",  "\"\r\n",
                                                         "\",", "\"\",", "\"\"\n", "\"\"\r\n"};
  return quoted ? inQuotes : plain;
}

// The length of the card line that the rules, with no limit on its length,
// take from at; longer than 255 also when the data ends inside it. Past 257
// kept characters no ending rule can bring it back to 255.
std::size_t unlimitedLength(std::string_view data, std::size_t at) {
  if (at >= data.size() || data[at] == '\n') return 0;
  const bool quoted = data[at] == kQuote;
  std::string kept = quoted ? "" : std::string(1, data[at]);
  for (std::size_t i = at + 1; i < data.size() && kept.size() <= CardLineReader::kMaxLineLength + 2; ++i) {
    const char c = data[i];
    const bool quoteComma = quoted && c == ',' && !kept.empty() && kept.back() == kQuote;
    if (quoteComma || c == '\n' || (c == ',' && !quoted)) {
      if (quoteComma) kept.pop_back();
      else if (!kept.empty() && kept.back() == '\r') kept.pop_back();
      if (quoted && !kept.empty() && kept.back() == kQuote) kept.pop_back();
      return kept.size();
    }
    kept += c;
  }
  return CardLineReader::kMaxLineLength + 1;
}

bool startsWith(std::string_view data, std::size_t at, std::string_view piece) {
  return data.substr(std::min(at, data.size())).starts_with(piece);
}

// The positions in the file where the next card line may begin, once the
// given card line has been taken from any of the positions in from.
std::set<std::size_t> after(std::string_view data, const std::set<std::size_t>& from, const std::string& line) {
  std::set<std::size_t> next;
  for (std::size_t at : from) {
    const bool quoted = at < data.size() && data[at] == kQuote;
    const std::size_t start = at + (quoted ? 1 : 0);
    if (!startsWith(data, start, line)) continue;
    const std::size_t end = start + line.size();
    // A cut only where the rules would make a longer card line.
    if (line.size() == CardLineReader::kMaxLineLength && unlimitedLength(data, at) > line.size())
      next.insert(end);
    for (std::string_view ending : endings(quoted))
      if (startsWith(data, end, ending)) next.insert(end + ending.size());
  }
  return next;
}

// Every byte accounted for: the card lines, each with its separators, make
// up the file in order; at the end only a final Ctrl-Z may be left, and when
// the last line had no line end, what is left is that line without an LF.
void checkAccounting(std::string_view data, const Played& played) {
  std::set<std::size_t> at = {0};
  for (const std::string& line : played.lines) {
    at = after(data, at, line);
    check(!at.empty(), "a card line that is not the next piece of the file");
  }
  if (played.last == Result::Line) {
    const bool whole = at.contains(data.size());
    const bool ctrlZ = !data.empty() && data.back() == '\x1A' && at.contains(data.size() - 1);
    check(whole || ctrlZ, "bytes left unplayed at the end of the file");
    return;
  }
  if (played.last != Result::MissingLineEnd) return;
  bool found = false;
  for (std::size_t start : at) {
    const std::string_view rest = data.substr(start);
    const std::string_view kept = !rest.empty() && rest.front() == kQuote ? rest.substr(1) : rest;
    found = found || (rest.find('\n') == std::string_view::npos && kept == played.partial);
  }
  check(found, "the last line without its line end is not what was left of the file");
}

bool same(const Played& a, const Played& b) { return a.lines == b.lines && a.last == b.last; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view data(reinterpret_cast<const char*>(bytes), size);

  const Played whole = readAll({data, {CardLineReader::kChunk}});
  check(whole.last != Result::ReadFailed, "a failure from a source that never fails");
  checkAccounting(data, whole);

  // Short reads, as from a pipe or a file that is being written.
  check(same(whole, readAll({data, {1}})), "reads of one byte give other card lines");
  const int cut = 1 + int(size % 509);
  check(same(whole, readAll({data, {cut, 2047, 2, 3, 1}})), "uneven reads give other card lines");

  // A failing read shows up as a failure, after the card lines read before it.
  if (size > 0) {
    const std::size_t failAt = std::size_t(bytes[0]) * 16 % size;
    const Played failed = readAll({data, {CardLineReader::kChunk, 1}, failAt});
    check(failed.last == Result::ReadFailed, "a failed read not reported");
    check(failed.lines.size() <= whole.lines.size() &&
              std::equal(failed.lines.begin(), failed.lines.end(), whole.lines.begin()),
          "card lines before a failed read differ");
  }
  return 0;
}
