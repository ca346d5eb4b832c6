// An alert's text and labels, and its layout for the sizes they give. The
// input is eight bytes of set-up (where the text ends, the icon, the font
// and screen sizes), then the text and the labels.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "screen/alert_labels.h"
#include "screen/alert_layout.h"
#include "screen/alert_text.h"

namespace {

constexpr std::size_t kSetUp = 8;

// The characters a parser may use: up to the limit or the first NUL. Without a NUL find gives
// npos, the largest value, so the size wins: 1200 bytes give 1000, or 40 with a NUL at 40.
std::size_t usedLength(std::string_view text, std::size_t limit) {
  return std::min(text.substr(0, limit).find('\0'), std::min(text.size(), limit));
}

// The lines written back with their escapes, so that parsing them again
// must give them unchanged.
std::string escaped(const AlertText& text) {
  std::string written;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (i > 0) written += '|';
    for (char c : text.lines[i]) {
      if (c == '|' || c == '\\') written += '\\';
      written += c;
    }
  }
  return written;
}

void checkText(std::string_view input, const AlertText& text) {
  check(!text.lines.empty() && text.lines.size() <= kAlertLineLimit, "line count out of range");
  std::size_t shown = 0;
  int longest = 0;
  for (const std::string& line : text.lines) {
    shown += line.size();
    longest = std::max(longest, int(line.size()));
  }
  check(text.longestLine == longest, "longest line misreported");
  // Each shown character and each separator uses up at least one byte of the input, and an escape
  // one more: "a\|b|c" has 6 bytes, 4 shown characters and 1 separator.
  check(shown + text.lines.size() - 1 <= usedLength(input, kAlertTextLimit),
        "more characters and separators than the text's first 1000");
  check(joinAlertLines(text).size() == shown + text.lines.size() - 1, "joined lines lose or gain characters");
  if (text.lines.size() < kAlertLineLimit) {
    // Writing the escapes cannot pass the 1000-character limit, since a "|" or backslash is shown
    // only where the input already spent a backslash on it.
    const AlertText again = parseAlertText(escaped(text));
    check(again.lines == text.lines, "escaped lines do not parse back to themselves");
  }
}

void checkLabels(std::string_view input, const AlertLabels& labels) {
  check(!labels.labels.empty() && labels.labels.size() <= kAlertButtonLimit, "button count out of range");
  check(labels.longestLabel >= 0 && std::size_t(labels.longestLabel) <= usedLength(input, kAlertLabelsLimit),
        "longest label longer than the labels");
  check(labels.anyCharacter == (labels.longestLabel > 0), "anyCharacter disagrees with the longest label");
  // The bound relies on the sign test above: a negative length cast to size_t would let any label
  // through. A longest label of 0 forces every label to be empty.
  for (const std::string& label : labels.labels)
    check(label.size() <= 2 * std::size_t(labels.longestLabel), "a button label grew more than twice");
}

// Edges on the border count as inside, since a RECT's right and bottom lie one past its last
// pixels.
bool inside(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
         r.bottom <= height;
}

// window and client share one coordinate system, while the text box, buttons and icon are measured
// from the client area's top-left corner, so those are held against width and height alone.
void checkLayout(const AlertSizes& sizes, const AlertMetrics& metrics, const AlertLayout& layout) {
  const int width = layout.client.right - layout.client.left;
  const int height = layout.client.bottom - layout.client.top;
  check(width > 0 && height > 0, "an empty alert");
  check(layout.window.left == layout.client.left - kAlertFrame && layout.window.top == layout.client.top - kAlertFrame &&
            layout.window.right == layout.client.right + kAlertFrame &&
            layout.window.bottom == layout.client.bottom + kAlertFrame,
        "the frame is not 4 pixels around the client area");
  check(inside(layout.text, width, height), "the text box leaves the alert");
  check(layout.text.bottom - layout.text.top == sizes.lineCount * metrics.baseHeight, "the text box is not one row a line");
  check(int(layout.buttons.size()) == sizes.buttonCount, "not one button a label");
  for (std::size_t k = 0; k < layout.buttons.size(); ++k) {
    const RECT& b = layout.buttons[k];
    check(inside(b, width, height), "a button leaves the alert");
    check(b.right - b.left == (sizes.longestLabel + 2) * metrics.baseWidth, "a button of the wrong width");
    // k == 0 is tested first, so that no button before the first is read. Buttons run left to
    // right and may touch.
    check(k == 0 || b.left >= layout.buttons[k - 1].right, "buttons overlap");
  }
  if (sizes.withIcon)
    check(layout.icon.y + metrics.iconHeight <= height && layout.icon.x + metrics.iconWidth <= width,
          "the icon leaves the alert");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < kSetUp) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(bytes) + kSetUp, size - kSetUp);
  // Bytes 0 and 1, low byte first, say where the text ends. The + 1 lets either part be the whole
  // rest and keeps the divisor from 0: 300 with 100 bytes left gives 300 % 101 = 98.
  const std::size_t split = (bytes[0] | std::size_t(bytes[1]) << 8) % (rest.size() + 1);
  const std::string_view textInput = rest.substr(0, split);
  const std::string_view labelsInput = rest.substr(split);

  const AlertText text = parseAlertText(textInput);
  checkText(textInput, text);
  const AlertLabels labels = parseAlertLabels(labelsInput);
  checkLabels(labelsInput, labels);

  // A font from 1 × 6 to 32 × 69 pixels, icons up to 64 pixels square and
  // any screen up to 4080 pixels a side.
  const AlertMetrics metrics{1 + bytes[3] % 32, 6 + bytes[4] % 64, bytes[5] % 65, bytes[5] % 65,
                             {0, 0, 16 * bytes[6], 16 * bytes[7]}};
  const AlertSizes sizes{int(text.lines.size()), text.longestLine, labels.longestLabel, int(labels.labels.size()),
                         (bytes[2] & 1) != 0};
  checkLayout(sizes, metrics, layOutAlert(sizes, metrics));
  return 0;
}
