/*
 * Makes the menu table, builds the bar from it, then installs the handler pollEvents calls.
 */
#include "app/menu_setup.h"

#include "main_window/main_window.h"
#include "app/menu_dispatch.h"
#include "app/menu_table.h"
#include "app/program.h"

namespace {
constexpr int kNoMemoryForMenu = -8;
}

void installMenu() {
  if (!MenuTable::make()) fatalError(kNoMemoryForMenu);
  buildMenuBar();
  MainWindow::setMenuHandler(dispatchMenuCommand);
}
