// The window classes the platform itself provides.
#include "platform/win/controls.h"
#include "platform/win/desktop_state.h"

namespace win {

void registerSystemClasses() {
  registerStaticClass();
  registerButtonClass();
  registerMessageBoxClass();
}

}  // namespace win
