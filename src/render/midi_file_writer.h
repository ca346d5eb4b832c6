#pragma once
// The tune as a Standard MIDI File: format 0, one track. A quarter note
// lasts 330 ms in 330 ticks, so a tick is a millisecond and every note of
// 165 ms is an eighth note in a music program. The track ends at the last
// note's release; players let its bell ring out. A track given a name
// carries it first, as music programs write it.

#include "render/output_file.h"
#include "render/tune_writer.h"

class MidiFileWriter : public TuneWriter {
 public:
  static constexpr std::uint16_t kTicksPerQuarter = 330;
  static constexpr std::uint32_t kMicrosPerQuarter = 330'000;

  explicit MidiFileWriter(OutputFile& file) : file_(file) {}

  // The header, the track's name unless it is empty, and the tempo.
  bool start(const std::string& trackName = {});
  bool add(std::uint64_t millis, const MidiShortMessage& message) override;
  bool finish(std::uint64_t millis) override;
  std::string error() const override;

 private:
  bool event(std::uint64_t millis, const unsigned char* bytes, std::size_t count);

  OutputFile& file_;
  std::uint64_t last_ = 0;  // the moment of the last event, in ticks
  std::string error_;
};
