#pragma once
// The tune as a piano roll, a plain SVG file any browser shows: time runs
// across (a second is 100 px), pitch goes up (a semitone a row, the black
// keys' rows shaded, each C named on the left), each note one bar labelled
// with its character where the bar is wide enough, a thin red line where
// each card line starts. Hovering over a bar shows its character, code,
// note and moment.
//
// The file is written as the tune is timed, with constant memory whatever
// its length: what only the end tells (the width, the notes' range) goes
// into fields of fixed width in the header, filled in at the end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/output_file.h"
#include "render/tune_writer.h"

class SvgWriter : public TuneWriter {
 public:
  static constexpr int kRowPixels = 10;       // a semitone
  static constexpr int kMillisPerPixel = 10;  // 100 px a second
  static constexpr int kLabelledMillis = 80;  // 8 px: room for a character

  // title: the card's name, as bytes; chosen: what the notes are played
  // with, said in the line above the roll after the notes and the length.
  SvgWriter(OutputFile& file, std::string title, std::string chosen)
      : file_(file), title_(std::move(title)), chosen_(std::move(chosen)) {}

  bool start();
  bool add(std::uint64_t millis, const MidiShortMessage& message) override;
  bool startLine(std::uint64_t millis) override;
  bool echo(std::uint64_t millis, char character) override;
  bool finish(std::uint64_t millis) override;
  std::string error() const override { return error_.empty() ? file_.error() : error_; }

 private:
  struct Struck {
    std::uint64_t millis;
    int note;
    char character;
  };
  bool write(const std::string& text);
  bool writeFields(const std::string& text);
  bool bar(const Struck& struck, std::uint64_t released);

  OutputFile& file_;
  const std::string title_;
  const std::string chosen_;
  std::vector<std::uint64_t> fields_;  // in the order they are written
  char character_ = 0;                 // the last echoed
  std::optional<Struck> struck_;       // a note-on waiting for its note-off
  std::uint64_t notes_ = 0;
  int lowest_ = 128;
  int highest_ = -1;
  std::string error_;
};
