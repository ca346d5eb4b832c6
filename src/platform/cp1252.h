#pragma once
// Texts of the program are Windows-1252 bytes; Linux speaks UTF-8.

#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a byte; 0 for the five bytes the code page leaves undefined.
char32_t cp1252ToUnicode(unsigned char byte);
std::string cp1252ToUtf8(std::string_view text);
// False when text is not UTF-8 or holds a character the code page lacks.
bool utf8ToCp1252(std::string_view text, std::string& out);

}  // namespace platform
