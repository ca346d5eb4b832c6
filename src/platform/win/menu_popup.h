#pragma once
// The drop-down of a menu: a pop-up window of its own, above every other
// window; the pixels it covers come back when it closes. One is open at a
// time. Internal to platform/win.

#include "platform/win/types.h"

namespace win {

void registerMenuPopupClass();

// Opens the drop-down below its title (a box in screen coordinates), or
// above it when the screen has no room below; closes the one open before.
void openDropDown(HMENU menu, const RECT& title);
void closeDropDown();
bool dropDownContains(POINT screenPoint);
// The item under a point of the screen, or -1.
int dropDownItemAt(POINT screenPoint);
int highlightedDropDownItem();
// Shows one item selected (-1: none) and draws it at once.
void highlightDropDownItem(int item);
// Draws the drop-down again if the screen lost its pixels.
void repaintExposedDropDown();

}  // namespace win
