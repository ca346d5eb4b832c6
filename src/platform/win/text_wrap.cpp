/*
 * Splits text into rows by measuring it with the screen's font. wrapText cuts the text at line
 * breaks and hands each line to wrapParagraph, which appends its rows to the shared list in
 * reading order.
 */
#include "platform/win/text_wrap.h"

#include "platform/win/window_object.h"

namespace win {
namespace {

void wrapParagraph(std::string_view line, int width, std::vector<std::string>& rows) {
  if (width <= 0 || screen().textWidth(line) <= width) {
    rows.emplace_back(line);
    return;
  }
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t fit = start;
    while (fit < line.size() && screen().textWidth(line.substr(start, fit + 1 - start)) <= width) ++fit;
    if (fit == line.size()) {
      rows.emplace_back(line.substr(start));
      return;
    }
    // Taking at least one character moves start forward even when none fits; otherwise the loop
    // would never end.
    std::size_t end = fit == start ? start + 1 : fit;
    if (line[fit] != ' ') {
      // With room for 9 letters of equal width, "one two three" stops fitting at index 9, the last
      // blank is at 7, and the rows become "one two" and "three".
      const std::size_t blank = line.rfind(' ', fit);
      if (blank != std::string_view::npos && blank > start) end = blank;
    }
    std::size_t rowEnd = end;
    while (rowEnd > start && line[rowEnd - 1] == ' ') --rowEnd;
    rows.emplace_back(line.substr(start, rowEnd - start));
    start = end;
    while (start < line.size() && line[start] == ' ') ++start;
  }
}

}  // namespace

std::vector<std::string> wrapText(std::string_view text, int width) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    wrapParagraph(line, width, rows);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return rows;
}

}  // namespace win
