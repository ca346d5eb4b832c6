/*
 * Holds the one desktop's state between startDesktop and stopDesktop; outside that span only
 * desktopRunning may be asked, as the other accessors read the state unchecked.
 */
#include "platform/win/desktop.h"

#include <optional>

#include "platform/win/desktop_state.h"

namespace win {
namespace {
std::optional<DesktopState> current;
}

DesktopState& desktop() { return *current; }

bool desktopRunning() { return current.has_value(); }

display::Display& screen() { return *current->screen; }

const std::vector<HWND>& allWindows() { return current->order; }

}  // namespace win

namespace platform {

void startDesktop(display::Display& screen) {
  win::current.reset();
  win::current.emplace();
  // Only the address is kept, so the caller's display must outlive the desktop.
  win::current->screen = &screen;
  win::registerSystemClasses();
}

void stopDesktop() { win::current.reset(); }

}  // namespace platform
