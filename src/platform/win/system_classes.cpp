// The window classes the platform itself provides.
#include "platform/win/desktop_state.h"

namespace win {

void registerMessageBoxClass();

void registerSystemClasses() { registerMessageBoxClass(); }

}  // namespace win
