#pragma once
// The folder that was current when the program started, such as
// «C:\MUSIQUE\AIRS», or «C:\» in the root. The tune is looked for there.

#include <string>

namespace StartupFolder {

extern std::string text;  // empty until captured

// Once, during start-up. When the directory has no name at all the folder
// stays empty, so that no other folder can stand in for it.
void capture();

}  // namespace StartupFolder
