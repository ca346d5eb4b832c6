// The window classes the platform itself provides.
#include "platform/win/controls.h"
#include "platform/win/desktop_state.h"
#include "platform/win/menu_popup.h"

namespace win {

void registerSystemClasses() {
  registerStaticClass();
  registerButtonClass();
  registerMessageBoxClass();
  registerMenuPopupClass();
}

}  // namespace win
