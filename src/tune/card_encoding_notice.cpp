/*
 * Warns on stderr only once the reader has met the end of the data, so call it after reading.
 */
#include "tune/card_encoding_notice.h"

#include <cstdio>

void tellIfUtf8(const CardLineReader& reader, std::string_view shownName) {
  if (!reader.readWholeUtf8()) return;
  std::fprintf(stderr,
               "tonebell: %.*s looks like UTF-8; it is read as Windows-1252 (convert it with: iconv -f UTF-8 -t "
               "WINDOWS-1252)\n",
               int(shownName.size()), shownName.data());
}
