#include "platform/win/desktop.h"

#include "platform/win/desktop_state.h"
#include "platform/win/waiting.h"
#include "platform/win/window_look.h"

namespace win {
namespace {
DesktopState state;
}

DesktopState& desktop() { return state; }

display::Display& screen() { return *state.screen; }

const std::vector<HWND>& allWindows() { return state.order; }

}  // namespace win

namespace platform {

void startDesktop(display::Display& screen) {
  win::desktop() = win::DesktopState{};
  win::desktop().screen = &screen;
  win::resetInputState();
  win::resetWaits();
  win::resetSystemFont();
  win::registerSystemClasses();
}

void stopDesktop() { win::desktop() = win::DesktopState{}; }

}  // namespace platform
