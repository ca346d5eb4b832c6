#pragma once
// The tune: tonebell.txt in the start-up folder.

#include <string>

namespace CardFile {

extern std::string path;

// path = the start-up folder + "\tonebell.txt"; in the root that makes two
// backslashes in a row, which the file functions take as one.
void buildPath();

}  // namespace CardFile
