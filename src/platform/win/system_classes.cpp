// The window classes the platform itself provides.
#include "platform/win/desktop_state.h"

namespace win {

void registerSystemClasses() {}

}  // namespace win
