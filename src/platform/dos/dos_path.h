#pragma once
// How the DOS names of drive C: meet the Unix ones. A name converts only when
// it converts exactly, so no DOS path can ever stand for another Unix file.

#include <string>
#include <string_view>

namespace platform {

// «C:\MUSIQUE\AIRS\tonebell.txt» -> «/MUSIQUE/AIRS/tonebell.txt»; a run of
// backslashes is one separator. False for another drive, a path that does not
// start at the root, or a byte the code page leaves undefined.
bool unixPathFromDos(std::string_view dosPath, std::string& unixPath);

// «/MUSIQUE/AIRS» -> «MUSIQUE\AIRS», «/» -> «». False when a name is not UTF-8,
// holds a character the code page lacks, or holds a backslash.
bool dosDirectoryFromUnix(std::string_view unixDirectory, std::string& dosDirectory);

}  // namespace platform
