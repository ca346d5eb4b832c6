/*
 * Converts text between Windows-1252 and UTF-8 one character at a time, by way of Unicode code
 * points. Only bytes 0x80 to 0x9F need the table, which is indexed in one direction and searched
 * in the other.
 */
#include "platform/cp1252.h"

namespace platform {
namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Three bytes are enough, as the largest value passed in is 0xFFFD. For example, 0x20AC becomes E2
// 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

bool unicodeToCp1252(char32_t c, unsigned char& byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<unsigned char>(c);
    return true;
  }
  for (unsigned i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  return false;
}

// The bytes of the UTF-8 character that lead begins; 0 when it begins none.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // Continuation bytes, 0x80 to 0xBF, and bytes from 0xF8 up cannot begin a character.
  return 0;
}

}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return byte;
}

std::string cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char b : text) {
    const char32_t c = cp1252ToUnicode(b);
    appendUtf8(out, c ? c : 0xFFFD);
  }
  return out;
}

std::string utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = sequenceLength(lead);
    // The mask removes the length bits of the lead: for 0xE2, of length 3, it is 0x0F and leaves
    // 2.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    // The length is checked before the loop, so a character cut off by the end of the text is not
    // read past that end.
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms are not UTF-8 either.
    whole = whole && !(length == 2 && c < 0x80) && !(length == 3 && c < 0x800) && !(length == 4 && c < 0x10000);
    unsigned char byte = 0;
    out += whole && unicodeToCp1252(c, byte) ? char(byte) : '?';
    // After a bad sequence only one byte is skipped, so a good character behind a stray lead
    // survives: C3 41 gives "?A".
    i += whole ? length : 1;
  }
  return out;
}

}  // namespace platform
