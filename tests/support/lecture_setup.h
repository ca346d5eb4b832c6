#pragma once
// What the start-up does before a Lecture can run, for tests that call the
// program's parts directly: the classes, the main window with its console,
// the start-up folder and the MIDI port (on the recorder installed before).

namespace testing_support {

void setUpForLecture();

}  // namespace testing_support
