#pragma once
// Output (drawing, MIDI) tells the message queue that the program is busy,
// so its next empty polls start again with the shortest sleeping steps.

namespace platform {

void markActivity();
bool takeActivity();  // true once after any markActivity

}  // namespace platform
