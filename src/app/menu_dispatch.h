#pragma once
// The menu bar built from the MenuTable, and the dispatch of a chosen item
// to its command by the item's label.

#include <span>
#include <string>
#include <string_view>

enum class MenuCommand { None, CardPlayback, HelpScreen, AboutBox, Quit };

// A command and the name of the menu item that runs it.
struct NamedCommand {
  std::string_view name;
  MenuCommand command;
};
// Every command the menu runs, by the name its item's label must give.
std::span<const NamedCommand> menuCommands();

// The label without the blanks at its ends and without its first "&".
std::string menuCommandName(std::string_view label);
// The command a label names; upper and lower case differ.
MenuCommand menuCommandOf(std::string_view label);

// Builds the bar from the table and attaches it to the main window.
void buildMenuBar();
// The menu handler: runs the command of the item in the event slot's menuId.
void dispatchMenuCommand();
