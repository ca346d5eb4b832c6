#pragma once
// A path, a piece of the card or a value from the command line on one line of
// stderr: quotes, backslashes and bytes outside printable ASCII written as
// escapes, so that no control character reaches the terminal.

#include <string>
#include <string_view>

std::string escaped(std::string_view text);
// The same in double quotes.
std::string quoted(std::string_view text);
