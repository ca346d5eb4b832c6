#include "app/program.h"

#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"
#include "app/menu_setup.h"
#include "app/program_classes.h"
#include "app/window_delivery.h"
#include "platform/process.h"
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
  MainWindow::setCaption(kCaption);
  installMenu();
  StartupFolder::capture();
  TextConsole::printLine(kStartHint);
  MidiPort::open();
  do {
    pollEvents();
  } while (MainWindow::eventSlot().code != kEventClose);
  quitProgram();
}

void pollEvents() {
  EventSlot& slot = MainWindow::eventSlot();
  slot = {};
  MSG msg;
  if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) WindowDelivery::deliver(msg);
  if (slot.code == kEventMenu)
    if (MenuHandler handler = MainWindow::installedMenuHandler()) handler();
}

void quitProgram() {
  MidiPort::close();
  MainWindow::close();
  endProgram(0);
}

void endProgram(int exitCode) {
  if (IsWindow(MainWindow::handle())) DestroyWindow(MainWindow::handle());
  ProgramClasses::unregisterAll();
  platform::exitProcess(exitCode & 0xFF);
}

void fatalError(int errorNumber) {
  char text[64];
  std::snprintf(text, sizeof text, "Erreur fatale de Tonebell %c%03d", errorNumber < 0 ? '-' : ' ',
                std::abs(errorNumber) % 1000);
  MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONHAND);
  endProgram(errorNumber);
}

void checkBreak() {
  if (!(GetAsyncKeyState(VK_CANCEL) & 0x8000)) return;
  if (MessageBox(MainWindow::handle(), "Stop ?", nullptr, MB_YESNO | MB_ICONHAND | MB_TASKMODAL) != IDNO)
    fatalError(-128);
}
