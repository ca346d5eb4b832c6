#pragma once
// How the DOS names of drive C: meet the Unix ones. A DOS path converts only
// when it converts exactly, so no DOS path can ever stand for another Unix
// file; a Unix name that has no DOS form is shown with "?" in its place,
// and "?" is never read back.

#include <string>
#include <string_view>

namespace platform {

// «C:\MUSIQUE\AIRS\tonebell.txt» -> «/MUSIQUE/AIRS/tonebell.txt»; a run of
// backslashes is one separator. False for another drive, a path that does
// not start at the root, a "?" or a byte the code page leaves undefined.
bool unixPathFromDos(std::string_view dosPath, std::string& unixPath);

// The same for names below a folder: «AIRS\tonebell.txt» ->
// «AIRS/tonebell.txt».
bool unixNamesFromDos(std::string_view dosNames, std::string& unixNames);

// «/MUSIQUE/AIRS» -> «MUSIQUE\AIRS», «/» -> «»; a character the code page
// lacks, a byte that is not UTF-8 and a backslash inside a name each become
// "?". False for a relative directory.
bool dosDirectoryFromUnix(std::string_view unixDirectory, std::string& dosDirectory);

// A directory's DOS form in at most room characters (room > 0): the whole
// form when it fits, else "…" and the last names that fit, or the end of the
// last name when even that one does not fit.
std::string shortDosDirectory(std::string_view dosDirectory, std::size_t room);

}  // namespace platform
