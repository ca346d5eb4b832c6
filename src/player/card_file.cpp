/*
 * Keeps the tune's path, empty until buildPath derives it from StartupFolder::text.
 */
#include "player/card_file.h"

#include "player/startup_folder.h"

namespace CardFile {

std::string path;

void buildPath() { path = StartupFolder::text + "\\tonebell.txt"; }

}  // namespace CardFile
