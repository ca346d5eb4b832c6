#pragma once
// The desktop's state, shared by the files of platform/win.

#include <deque>
#include <memory>
#include <vector>

#include "platform/win/window_object.h"

namespace win {

struct DesktopState {
  display::Display* screen = nullptr;
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::vector<std::unique_ptr<Window>> windows;  // creation order
  std::vector<HWND> order;                       // the same, as handles
  std::deque<MSG> queue;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
  HCURSOR cursor = nullptr;  // as SetCursor last set it
};

DesktopState& desktop();

// Called by startDesktop for each part that keeps state of its own.
void registerSystemClasses();
void resetInputState();

}  // namespace win
