#pragma once
// The text of an alert: its lines and the longest line's length.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kAlertTextLimit = 1000;  // characters used; the rest is dropped
inline constexpr std::size_t kAlertLineLimit = 177;   // 176 line separators

struct AlertText {
  std::vector<std::string> lines;  // as shown
  int longestLine = 0;             // in characters
};

// Every "|" ends a line; a backslash is not shown and makes the character
// after it an ordinary one. Only the first 1000 characters count, a NUL ends
// the text, a backslash left last is dropped, and lines after the 177th are
// not shown.
AlertText parseAlertText(std::string_view text);

// The lines joined by line breaks, as the static text control takes them.
std::string joinAlertLines(const AlertText& text);
