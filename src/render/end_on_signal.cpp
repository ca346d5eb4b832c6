/*
 * Ends the process by a caught end signal; zero means none.
 */
#include "render/end_on_signal.h"

#include "platform/end_signals.h"
#include "platform/process.h"

void endOnSignal() {
  if (const int signal = platform::takeEndSignal()) platform::exitProcessBySignal(signal);
}
