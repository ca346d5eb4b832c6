#pragma once
// The platform's dialog controls as the dialog keyboard interface and the
// message box see them. Internal to platform/win.

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

inline constexpr const char* kButtonClass = "BUTTON";
inline constexpr const char* kStaticClass = "STATIC";

void registerButtonClass();
void registerStaticClass();
void registerMessageBoxClass();

bool isPushButton(HWND window);
// What a click does: the command goes to the button's parent.
void clickButton(HWND button);

// A label with "&" marking the underlined letter ("&&" is a plain "&"):
// the text shown, and the marked character case-folded (-1 for none).
std::string shownLabel(std::string_view label);
int mnemonicOf(std::string_view label);
// Case-folded Windows-1252 character, for comparing mnemonics.
int foldCase(int character);

}  // namespace win
