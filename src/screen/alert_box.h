#pragma once
// The program's modal alert: an icon, lines of text and up to eight push
// buttons in a light grey pop-up centred on the screen.

#include <cstdint>
#include <string_view>

#include "platform/win/types.h"
#include "platform/win/window.h"

namespace AlertBox {

// Icon kinds: 0 none, 1 exclamation mark, 2 question mark, 3 stop sign,
// 4 information sign, 5 the program's own icon; others none.
// Gives the number of the button chosen (1 to 8), 2 for Esc, -1 when no
// label has a character (nothing is shown), 0 when the alert cannot be made.
std::int16_t show(std::int16_t iconKind, std::string_view text, std::int16_t defaultButton, std::string_view labels);

// The alert's window class: the main window's class with CS_SAVEBITS and a
// name of its own for this running copy. Its procedure handles the alert's
// own cases and gives every other message to the main class's procedure.
void registerClass(const WNDCLASS& mainClass);

}  // namespace AlertBox
