#include "app/menu_dispatch.h"

#include <cstdint>

#include "app/about_box.h"
#include "app/help_screen.h"
#include "main_window/main_window.h"
#include "app/menu_table.h"
#include "app/program.h"
#include "platform/win/menu.h"
#include "player/card_playback.h"

namespace {

// The menu bar is built from every slot of the table but the last.
constexpr int kLastSlotLooked = MenuTable::kSlotCount - 2;

// The names are compared with the labels of the menu table, so that an
// item runs its command by what it says.
constexpr NamedCommand kCommands[] = {
    {"Lecture", MenuCommand::CardPlayback},
    {"Aide", MenuCommand::HelpScreen},
    {"A Propos", MenuCommand::AboutBox},
    {"Fin", MenuCommand::Quit},
};

}  // namespace

std::span<const NamedCommand> menuCommands() { return kCommands; }

// "A &Propos" gives "A Propos"; a label of blanks alone gives an empty name.
std::string menuCommandName(std::string_view label) {
  const std::size_t first = label.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = label.find_last_not_of(' ');
  std::string name(label.substr(first, last - first + 1));
  const std::size_t ampersand = name.find('&');
  if (ampersand != std::string::npos) name.erase(ampersand, 1);
  return name;
}

MenuCommand menuCommandOf(std::string_view label) {
  const std::string name = menuCommandName(label);
  for (const NamedCommand& entry : kCommands)
    if (entry.name == name) return entry.command;
  return MenuCommand::None;
}

void buildMenuBar() {
  HMENU bar = CreateMenu();
  int nextId = -1;
  int slot = 0;
  while (slot <= kLastSlotLooked && !MenuTable::label(slot).empty()) {
    HMENU menu = CreateMenu();
    AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(menu), std::string(MenuTable::label(slot)).c_str());
    // Adding 2 passes the empty label and the next title, keeping identifiers equal to slots. The
    // first menu's items get 1 and 2, which leaves 3; the second menu starts at 5, the slot of its
    // first item.
    nextId += 2;
    ++slot;
    for (; slot <= kLastSlotLooked && !MenuTable::label(slot).empty(); ++slot, ++nextId)
      AppendMenu(menu, MF_STRING, std::uintptr_t(nextId), std::string(MenuTable::label(slot)).c_str());
    ++slot;  // past the empty label that ends the menu
  }
  SetMenu(MainWindow::handle(), bar);
  DrawMenuBar(MainWindow::handle());
}

void dispatchMenuCommand() {
  // A menuId outside the table yields an empty label, hence None and no action.
  switch (menuCommandOf(MenuTable::label(MainWindow::eventSlot().menuId))) {
    case MenuCommand::CardPlayback: CardPlayback(); break;
    case MenuCommand::HelpScreen: HelpScreen(); break;
    case MenuCommand::AboutBox: AboutBox(); break;
    // quitProgram does not return, so nothing falls through.
    case MenuCommand::Quit: quitProgram();
    case MenuCommand::None: break;
  }
}
