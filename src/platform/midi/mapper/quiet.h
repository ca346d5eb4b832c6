#pragma once
// The sound libraries print their troubles on stderr; a program that simply
// plays without MIDI must not.

#include <iosfwd>

namespace platform {

void silenceSoundLibraries();  // ALSA, JACK and FluidSynth, once for all

// Throws away whatever is written to std::cerr while it lives (RtMidi prints
// there before its error handler can be installed).
class QuietCerr {
 public:
  QuietCerr();
  ~QuietCerr();
  QuietCerr(const QuietCerr&) = delete;
  QuietCerr& operator=(const QuietCerr&) = delete;

 private:
  std::streambuf* saved_;
};

}  // namespace platform
