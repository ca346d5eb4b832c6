/*
 * Builds menus as lists of items and attaches them to top-level windows; AppendMenu only changes
 * the list, while SetMenu and DrawMenuBar repaint the window's frame.
 */
#include "platform/win/menu.h"

#include <memory>

#include "platform/win/desktop_state.h"
#include "platform/win/menu_object.h"
#include "platform/win/window.h"

HMENU CreateMenu() {
  auto& menus = win::desktop().menus;
  menus.emplace_back();
  return &menus.back();
}

bool AppendMenu(HMENU menu, UINT flags, std::uintptr_t id, const char* text) {
  if (!menu) return false;
  MenuItem item;
  item.flags = flags;
  // With MF_POPUP the id argument is really a menu handle, so it is stored as the submenu and
  // item.id is left unset.
  if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(id);
  else item.id = id;
  item.text = text ? text : "";
  menu->items.push_back(item);
  return true;
}

bool SetMenu(HWND window, HMENU menu) {
  if (!win::isLive(window) || window->parent) return false;
  window->menu = menu;
  RECT client;
  GetClientRect(window, &client);
  win::invalidateClient(window, client, true);
  win::paintNonClient(window);
  return true;
}

HMENU GetMenu(HWND window) { return win::isLive(window) ? window->menu : nullptr; }

void DrawMenuBar(HWND window) {
  if (win::isLive(window)) win::paintNonClient(window);
}
