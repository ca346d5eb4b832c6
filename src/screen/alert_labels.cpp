/*
 * Splits the text at each bar and makes two forms of every label, one in the button's syntax and
 * one as it appears, which serves for measuring. "_Save|A&B" gives "&Save" and "A&&B" for the
 * buttons, "Save" and "A&B" as shown, and a longest label of 5.
 */
#include "screen/alert_labels.h"

#include <algorithm>

namespace {

// "_x" becomes the button's "&x"; an "&" of the label is shown as it is.
std::string buttonLabel(std::string_view label) {
  std::string converted;
  for (std::size_t i = 0; i < label.size(); ++i) {
    char c = label[i];
    if (c == '_') {
      // An underscore at the very end marks nothing and is dropped, as shownLabel does too.
      if (i + 1 == label.size()) break;
      c = label[++i];
      // A marked "&" gets no mnemonic: it falls through and is doubled like any other.
      if (c != '&') {
        converted += '&';
        converted += c;
        continue;
      }
    }
    if (c == '&') converted += '&';
    converted += c;
  }
  return converted;
}

std::string shownLabel(std::string_view label) {
  std::string shown;
  for (std::size_t i = 0; i < label.size(); ++i)
    if (label[i] != '_') shown += label[i];
    else if (i + 1 < label.size()) shown += label[++i];
  return shown;
}

}  // namespace

AlertLabels parseAlertLabels(std::string_view labels) {
  labels = labels.substr(0, std::min(labels.size(), kAlertLabelsLimit));
  labels = labels.substr(0, labels.find('\0'));
  AlertLabels parsed;
  std::size_t start = 0;
  // Empty text still gives one empty label, with anyCharacter false.
  while (parsed.labels.size() < kAlertButtonLimit) {
    const std::size_t end = labels.find('|', start);
    const std::string_view label =
        labels.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    parsed.labels.push_back(buttonLabel(label));
    parsed.shown.push_back(shownLabel(label));
    parsed.longestLabel = std::max(parsed.longestLabel, int(label.size()));
    parsed.anyCharacter = parsed.anyCharacter || !label.empty();
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parsed;
}
