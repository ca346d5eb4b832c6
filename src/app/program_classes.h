#pragma once
// Entering the program's two window classes, named for this running copy:
// the main window's and the alert's.

#include "platform/win/types.h"

namespace ProgramClasses {

void registerAll(HINSTANCE instance);

}  // namespace ProgramClasses
