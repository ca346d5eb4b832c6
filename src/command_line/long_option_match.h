#pragma once
// How a long option's name is found among the options, as getopt_long
// finds it: the whole name, else the only option whose name it begins.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace CommandLine {

struct LongOptionMatch {
  std::optional<std::size_t> found;      // the option's index among the names
  std::vector<std::size_t> candidates;  // when it begins several: ambiguous
};

// name and names without their leading "--".
LongOptionMatch matchLongOption(std::string_view name, const std::vector<std::string_view>& names);

}  // namespace CommandLine
