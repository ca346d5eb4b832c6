#pragma once
// The menu bar built from the MenuTable, and the dispatch of a chosen item
// to its command by the item's label.

#include <string>
#include <string_view>

enum class MenuCommand { None, CardPlayback, HelpScreen, AboutBox, Quit };

// The label without the blanks at its ends and without its first "&".
std::string menuCommandName(std::string_view label);
// The command a label names; upper and lower case differ.
MenuCommand menuCommandOf(std::string_view label);

// Builds the bar from the table and attaches it to the main window.
void buildMenuBar();
// The menu handler: runs the command of the item in the event slot's menuId.
void dispatchMenuCommand();
