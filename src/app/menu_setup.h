#pragma once
// The menu bar of the main window and the dispatch of its commands.
void installMenu();
