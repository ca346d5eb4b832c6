#pragma once
// The button labels of an alert.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kAlertLabelsLimit = 240;  // characters used; the rest is dropped
inline constexpr std::size_t kAlertButtonLimit = 8;

struct AlertLabels {
  std::vector<std::string> labels;  // for the buttons: "&" marks the mnemonic, "&&" is a plain "&"
  std::vector<std::string> shown;   // as they appear on the buttons
  int longestLabel = 0;             // in characters as given, underscores included
  bool anyCharacter = false;        // whether any label is not empty
};

// Labels separated by "|", first button first, at most 8. An underscore
// marks the next character as the mnemonic and is not shown. Only the first
// 240 characters count and a NUL ends the labels.
AlertLabels parseAlertLabels(std::string_view labels);
