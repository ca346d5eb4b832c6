#include "platform/dos/dos_path.h"

#include "platform/cp1252.h"

namespace platform {

bool unixPathFromDos(std::string_view dosPath, std::string& unixPath) {
  const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
  if (dosPath.size() < 3 || (dosPath[0] != 'C' && dosPath[0] != 'c') || dosPath[1] != ':' ||
      !isSeparator(dosPath[2]))
    return false;
  std::string text;
  for (char c : dosPath.substr(2)) {
    if (isSeparator(c)) {
      if (text.empty() || text.back() != '/') text += '/';
    } else if (cp1252ToUnicode(static_cast<unsigned char>(c)) == 0) {
      return false;
    } else {
      text += c;
    }
  }
  unixPath = cp1252ToUtf8(text);
  return true;
}

bool dosDirectoryFromUnix(std::string_view unixDirectory, std::string& dosDirectory) {
  if (unixDirectory.empty() || unixDirectory[0] != '/') return false;
  const std::string_view names = unixDirectory.substr(1);
  // A backslash in a Unix name would come back as a separator.
  if (names.find('\\') != std::string_view::npos) return false;
  std::string text;
  if (!utf8ToCp1252(names, text)) return false;
  for (char& c : text)
    if (c == '/') c = '\\';
  dosDirectory = text;
  return true;
}

}  // namespace platform
