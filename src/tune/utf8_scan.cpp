#include "tune/utf8_scan.h"

Utf8Scan scanUtf8(Utf8Scan scan, std::string_view bytes) {
  for (const char c : bytes) {
    if (scan.invalid) break;
    const auto b = static_cast<unsigned char>(c);
    if (scan.pending > 0) {
      if (b < scan.low || b > scan.high) {
        scan.invalid = true;
        break;
      }
      --scan.pending;
      scan.low = 0x80;
      scan.high = 0xBF;
      if (scan.pending == 0) scan.multiByte = true;
      continue;
    }
    if (b < 0x80) continue;
    // Lead bytes; the ranges after E0, ED, F0 and F4 leave out overlong
    // forms, surrogates and code points past U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
      scan.pending = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      scan.pending = 2;
      if (b == 0xE0) scan.low = 0xA0;
      if (b == 0xED) scan.high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      scan.pending = 3;
      if (b == 0xF0) scan.low = 0x90;
      if (b == 0xF4) scan.high = 0x8F;
    } else {
      scan.invalid = true;
    }
  }
  return scan;
}

bool looksLikeUtf8(const Utf8Scan& scan) { return !scan.invalid && scan.pending == 0 && scan.multiByte; }
