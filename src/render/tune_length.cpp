/*
 * Splits milliseconds into clock text by division and remainder; both forms end in a point and
 * three digits, which SvgWriter::finish cuts off by length.
 */
#include "render/tune_length.h"

#include <cstdio>

std::string tuneLength(std::uint64_t millis) {
  const std::uint64_t seconds = millis / 1000;
  const auto minutes = static_cast<unsigned long long>(seconds / 60);
  char text[48];
  if (minutes < 60) {
    std::snprintf(text, sizeof text, "%llu:%02u.%03u", minutes, unsigned(seconds % 60), unsigned(millis % 1000));
  } else {
    // 3723004 ms is 62 minutes and 3.004 seconds: 1:02:03.004.
    std::snprintf(text, sizeof text, "%llu:%02u:%02u.%03u", minutes / 60, unsigned(minutes % 60),
                  unsigned(seconds % 60), unsigned(millis % 1000));
  }
  return text;
}
