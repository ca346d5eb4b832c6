/*
 * Finds an option by its whole name or by a beginning that fits one name alone.
 */
#include "command_line/long_option_match.h"

namespace CommandLine {

LongOptionMatch matchLongOption(std::string_view name, const std::vector<std::string_view>& names) {
  LongOptionMatch match;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A whole name wins at once, dropping any candidates gathered before it.
    if (names[i] == name) return {i, {}};
    if (names[i].starts_with(name)) match.candidates.push_back(i);
  }
  if (match.candidates.size() == 1) return {match.candidates.front(), {}};
  return match;
}

}  // namespace CommandLine
