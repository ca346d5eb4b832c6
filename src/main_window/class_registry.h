#pragma once
// The window classes this running copy entered with the system, so that
// the end of the program takes each out again.

#include "platform/win/window.h"

namespace ClassRegistry {

// RegisterClass, keeping the name and instance to take it out later.
void enter(const WNDCLASS& definition);
// UnregisterClass for every class entered.
void removeAll();

}  // namespace ClassRegistry
