#pragma once
// The program's window classes, named for this running copy.

#include "platform/win/types.h"

namespace ProgramClasses {

void registerAll(HINSTANCE instance);
void unregisterAll();
HINSTANCE instance();
const char* mainClassName();

}  // namespace ProgramClasses
