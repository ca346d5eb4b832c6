/*
 * Runs the start-up steps in order; the window must be opened before the console, which is set up
 * on its handle and surface.
 */
#include "support/lecture_setup.h"

#include "app/program_classes.h"
#include "main_window/main_window.h"
#include "player/midi_port.h"
#include "player/startup_folder.h"
#include "screen/text_console.h"

namespace testing_support {

void setUpForLecture() {
  ProgramClasses::registerAll(1);
  MainWindow::open();
  TextConsole::setUp(MainWindow::handle(), MainWindow::surface());
  StartupFolder::capture();
  MidiPort::open();
}

}  // namespace testing_support
