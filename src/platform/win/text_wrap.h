#pragma once
// Breaking text into rows that fit a width, as the static text control and
// the message box lay it out. Internal to platform/win.

#include <string>
#include <string_view>
#include <vector>

namespace win {

// Rows at most width pixels wide in the system font: a new row at every line
// break ("\n" or "\r\n"), else at the last blank that fits (the blanks there
// are dropped), else inside a word too long for a row. A width of 0 or less
// breaks only at line breaks.
std::vector<std::string> wrapText(std::string_view text, int width);

}  // namespace win
