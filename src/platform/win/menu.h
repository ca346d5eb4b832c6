#pragma once
// Menus: a menu bar of pop-up menus, drawn and tracked by the platform.

#include "platform/win/types.h"

enum : UINT {
  MF_STRING = 0x0000,
  MF_POPUP = 0x0010,
  MF_SEPARATOR = 0x0800,
};

HMENU CreateMenu();
// MF_POPUP: item is a pop-up menu (its handle passed as id); MF_STRING: item
// with the command identifier id. "&" marks the access key.
bool AppendMenu(HMENU menu, UINT flags, std::uintptr_t id, const char* text);
bool SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
void DrawMenuBar(HWND window);
