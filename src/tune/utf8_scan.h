#pragma once
// Whether bytes read so far are UTF-8 rather than plain Windows-1252 text:
// valid UTF-8 holding at least one multi-byte sequence. Fed piece by piece,
// so a file is judged as it is read, whatever its length.

#include <string_view>

struct Utf8Scan {
  bool invalid = false;
  bool multiByte = false;
  int pending = 0;             // continuation bytes the current sequence still needs
  unsigned char low = 0x80;    // the range of the next one, narrower after some lead bytes
  unsigned char high = 0xBF;
};

Utf8Scan scanUtf8(Utf8Scan scan, std::string_view bytes);
// Whether all the bytes scanned, taken as a whole, look like UTF-8.
bool looksLikeUtf8(const Utf8Scan& scan);
