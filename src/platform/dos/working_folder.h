#pragma once
// The working directory as the current-directory query names it. The query
// holds it open, so the name it gave keeps leading to it from then on: when
// that name has "?" for letters the code page lacks, is shortened, or the
// folder is renamed, deleted or too deep for a path.

#include <string>
#include <string_view>

namespace platform {

// The working directory's DOS form in at most room characters (room > 0),
// as shortDosDirectory gives it; the directory it names is held from now
// on, in place of the one held before. False, with the errno, when the
// directory has no name at all.
bool nameWorkingFolder(std::size_t room, std::string& dosDirectory, int& error);

// Where a DOS path leads: a path that begins with «C:\» and the name given
// last, followed by a separator or nothing, to the names after it below the
// held directory; any other path from the root. directory is AT_FDCWD or
// the held descriptor, for openat and fstatat. False when the path does not
// convert exactly (unixPathFromDos).
struct UnixPlace {
  int directory;
  std::string path;
};
bool placeOfDosPath(std::string_view dosPath, UnixPlace& place);

}  // namespace platform
