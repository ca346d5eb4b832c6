/*
 * Starts the program, runs its main loop and quits it. Each pass of pollEvents delivers at most
 * one message; the event code left in the shared slot then decides whether a menu command runs or
 * the loop ends. The window must be open before the console, caption and menu are set up on it.
 */
#include "app/program.h"

#include "app/menu_setup.h"
#include "app/program_classes.h"
#include "main_window/main_window.h"
#include "main_window/program_end.h"
#include "main_window/window_delivery.h"
#include "platform/win/win.h"
#include "player/midi_port.h"
#include "player/startup_folder.h"
#include "screen/text_console.h"

namespace {
constexpr const char* kCaption = "Vexalune : Tonebell 1";
constexpr const char* kStartHint = "Allez \xE0 G\xE9n\xE9ral puis Lecture !";
}  // namespace

int programEntry(HINSTANCE instance) {
  ProgramClasses::registerAll(instance);
  MainWindow::open();
  TextConsole::setUp(MainWindow::handle(), MainWindow::surface());
  MainWindow::setCaption(kCaption);
  installMenu();
  StartupFolder::capture();
  TextConsole::printLine(kStartHint);
  MidiPort::open();
  do {
    pollEvents();
    // A pass that finds nothing finds nothing until input comes.
    MSG waiting;
    if (MainWindow::eventSlot().code != kEventClose && !PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE))
      WaitMessage();
  } while (MainWindow::eventSlot().code != kEventClose);
  quitProgram();
}

void pollEvents() {
  // A reference, so the code set during delivery is seen below; clearing it first keeps the last
  // pass's event from running twice.
  EventSlot& slot = MainWindow::eventSlot();
  slot = {};
  MSG msg;
  if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) WindowDelivery::deliver(msg);
  if (slot.code != kEventMenu) return;
  if (MenuHandler handler = MainWindow::installedMenuHandler()) {
    // Cleared before the command, so only a request made while it runs counts afterwards.
    MainWindow::clearCloseRequest();
    handler();
    // However long the command ran, a close request made during it quits.
    if (MainWindow::closeRequested()) slot.code = kEventClose;
  }
}

void quitProgram() {
  MidiPort::close();
  MainWindow::close();
  endProgram(0);
}
