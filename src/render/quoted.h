#pragma once
// A path or a piece of the card on one line of stderr: in double quotes, with
// quotes, backslashes and bytes outside printable ASCII written as escapes.

#include <string>
#include <string_view>

std::string quoted(std::string_view text);
