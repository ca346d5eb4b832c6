#pragma once
// A render takes the end signals between two notes and ends by the one that
// came, as it would have ended the process; the end hooks first remove the
// unfinished file. Nothing to take when the signals were never caught.
void endOnSignal();
