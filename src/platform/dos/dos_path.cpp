/*
 * Converts between DOS and Unix paths by text alone, without looking at the disk. Toward Unix a
 * doubtful character refuses the whole path; toward DOS it becomes "?".
 */
#include "platform/dos/dos_path.h"

#include "platform/cp1252.h"

namespace platform {
namespace {

constexpr char kEllipsis = '\x85';

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool unixNamesFromDos(std::string_view dosNames, std::string& unixNames) {
  std::string text;
  for (char c : dosNames) {
    if (isSeparator(c)) {
      if (text.empty() || text.back() != '/') text += '/';
    } else if (c == '?' || cp1252ToUnicode(static_cast<unsigned char>(c)) == 0) {
      return false;
    } else {
      text += c;
    }
  }
  // Set only on success, so a refused path leaves the caller's string as it was.
  unixNames = cp1252ToUtf8(text);
  return true;
}

bool unixPathFromDos(std::string_view dosPath, std::string& unixPath) {
  if (dosPath.size() < 3 || (dosPath[0] != 'C' && dosPath[0] != 'c') || dosPath[1] != ':' ||
      !isSeparator(dosPath[2]))
    return false;
  // Dropping just "C:" keeps the separator, which becomes the leading "/".
  return unixNamesFromDos(dosPath.substr(2), unixPath);
}

bool dosDirectoryFromUnix(std::string_view unixDirectory, std::string& dosDirectory) {
  if (unixDirectory.empty() || unixDirectory[0] != '/') return false;
  std::string text = utf8ToCp1252(unixDirectory.substr(1));
  for (char& c : text) {
    if (c == '\\') c = '?';
    else if (c == '/') c = '\\';
  }
  dosDirectory = text;
  return true;
}

std::string shortDosDirectory(std::string_view dosDirectory, std::size_t room) {
  if (dosDirectory.size() <= room) return std::string(dosDirectory);
  // One character of room goes to the ellipsis. With room 8, «MUSIQUE\AIRS» leaves «UE\AIRS», cut
  // at the separator to give «…\AIRS»; with room 4 no separator is left, giving «…IRS».
  std::string_view tail = dosDirectory.substr(dosDirectory.size() - (room - 1));
  const std::size_t separator = tail.find('\\');
  if (separator != std::string_view::npos) tail.remove_prefix(separator);
  return kEllipsis + std::string(tail);
}

}  // namespace platform
