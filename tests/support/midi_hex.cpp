/*
 * Formats each recorded message as two-digit upper-case hex, with a blank before every byte but
 * the first.
 */
#include "support/midi_hex.h"

#include <cstdio>

namespace testing_support {

std::vector<std::string> hexMessages(const platform::MidiRecorder& recorder) {
  std::vector<std::string> out;
  for (const auto& m : recorder.messages()) {
    std::string s;
    for (auto b : m.bytes) {
      // Room for a blank, two digits and the closing NUL.
      char hex[4];
      std::snprintf(hex, sizeof hex, s.empty() ? "%02X" : " %02X", b);
      s += hex;
    }
    out.push_back(s);
  }
  return out;
}

}  // namespace testing_support
