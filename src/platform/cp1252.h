#pragma once
// Texts of the program are Windows-1252 bytes; Linux speaks UTF-8.

#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a byte; 0 for the five bytes the code page leaves undefined.
char32_t cp1252ToUnicode(unsigned char byte);
std::string cp1252ToUtf8(std::string_view text);
// A character the code page lacks becomes "?", and so does each byte that
// is not part of a UTF-8 character.
std::string utf8ToCp1252(std::string_view text);

}  // namespace platform
