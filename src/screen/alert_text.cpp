/*
 * Turns an alert's raw text into lines in one pass over a view already cut to size, and joins such
 * lines again.
 */
#include "screen/alert_text.h"

#include <algorithm>

AlertText parseAlertText(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kAlertTextLimit));
  text = text.substr(0, text.find('\0'));
  AlertText parsed;
  parsed.lines.emplace_back();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|') {
      if (parsed.lines.size() == kAlertLineLimit) break;
      parsed.lines.emplace_back();
      continue;
    }
    if (text[i] == '\\') {
      // Stepping over the backslash here keeps the next character from the separator test, so
      // "a\|b" stays one line of three.
      if (++i == text.size()) break;
    }
    parsed.lines.back() += text[i];
  }
  for (const std::string& line : parsed.lines) parsed.longestLine = std::max(parsed.longestLine, int(line.size()));
  return parsed;
}

std::string joinAlertLines(const AlertText& text) {
  std::string joined;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += text.lines[i];
  }
  return joined;
}
