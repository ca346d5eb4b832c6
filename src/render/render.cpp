#include "render/render.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/dos/read_retrying.h"
#include "platform/quoted.h"
#include "render/end_on_signal.h"
#include "render/midi_file_writer.h"
#include "render/output_file.h"
#include "render/svg_writer.h"
#include "render/tune_length.h"
#include "render/wav_renderer.h"
#include "tune/card_encoding_notice.h"
#include "tune/card_walk.h"

namespace Render {
namespace {

constexpr std::size_t kLeftOutShown = 40;

int report(int status, const std::string& message) {
  std::fprintf(stderr, "tonebell: %s\n", message.c_str());
  return status;
}

// The card file opens as Lecture opens it: only a regular file counts, and a
// FIFO in its place cannot hang the open.
class CardSource {
 public:
  ~CardSource() {
    if (fd_ >= 0) close(fd_);
  }

  // 0, or the exit status, with the line to report.
  int open(const std::string& path, std::string& error) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0 && errno == ENOENT) {
      error = "no card file " + quoted(path);
      return kMissingCard;
    }
    if (fd_ < 0) {
      error = "cannot open " + quoted(path) + ": " + std::strerror(errno);
      return kCardUnreadable;
    }
    if (fstat(fd_, &status_) != 0 || !S_ISREG(status_.st_mode)) {
      error = quoted(path) + " is not a card file: not a regular file";
      return kMissingCard;
    }
    if (fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
      error = "cannot open " + quoted(path) + ": " + std::strerror(errno);
      return kCardUnreadable;
    }
    return 0;
  }

  int read(char* buffer, int size) {
    const ssize_t count = platform::readRetrying(fd_, buffer, std::size_t(size));
    // Kept at once, since run calls tellIfUtf8 before it reports the failure, and errno may have
    // changed by then.
    if (count < 0) readError_ = errno;
    return static_cast<int>(count);
  }

  int readError() const { return readError_; }
  bool rewind() {
    if (lseek(fd_, 0, SEEK_SET) == 0) return true;
    readError_ = errno;
    return false;
  }

  // Whether the name is this file's own, however it is spelled or linked.
  bool isNamed(const std::string& path) const {
    struct stat other {};
    return lstat(path.c_str(), &other) == 0 && other.st_dev == status_.st_dev && other.st_ino == status_.st_ino;
  }

 private:
  int fd_ = -1;
  struct stat status_ {};
  int readError_ = 0;
};

std::string leftOutText(std::string_view leftOut) {
  if (leftOut.size() <= kLeftOutShown) return quoted(leftOut);
  return quoted(leftOut.substr(0, kLeftOutShown)) + "... (" + std::to_string(leftOut.size()) + " characters)";
}

// The name the card file goes by, without its folders.
std::string fileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a render says when it is over: the file, its notes, how long the
// tune lasts.
std::string summary(const std::string& outputPath, std::uint64_t notes, std::uint64_t millis) {
  return quoted(outputPath) + " written: " + std::to_string(notes) + (notes == 1 ? " note, " : " notes, ") +
         tuneLength(millis);
}

// A WAV's sizes are 32 bits: its notes are counted before anything is
// written, so that a tune too long for one is refused at once rather than
// after hours of rendering. The count ends where the limit is passed,
// however long the card.
bool fitsInWav(CardSource& card, const NoteSettings& notes) {
  CardLineReader reader([&card](char* buffer, int size) { return card.read(buffer, size); });
  CardWalk walk(reader, notes);
  while (walk.millis() <= WavRenderer::lastMillis() && walk.nextLine()) {
  }
  return walk.millis() <= WavRenderer::lastMillis();
}

}  // namespace

int run(Format format, const std::string& outputPath, const std::string& cardPath, const Settings& settings) {
  // A file size limit fails the write, as a full disk does, rather than
  // kill the program with the temporary left.
  std::signal(SIGXFSZ, SIG_IGN);
  CardSource card;
  std::string error;
  if (const int status = card.open(cardPath, error)) return report(status, error);

  // The tune would be lost to the file made of it.
  if (card.isNamed(outputPath))
    return report(kOutputFailed, quoted(outputPath) + " is the card file; it is left as it is");
  if (format == Format::Wav) {
    if (!fitsInWav(card, settings.notes))
      return report(kOutputFailed, quoted(outputPath) + ": the tune is longer than a WAV file holds (at most " +
                                       tuneLength(WavRenderer::lastMillis()) +
                                       "); nothing was written (a MIDI file, --render=FILE.mid, holds longer tunes)");
    if (!card.rewind())
      return report(kCardUnreadable, "cannot read " + quoted(cardPath) + ": " + std::strerror(card.readError()));
  }
  OutputFile output;
  if (!output.open(outputPath)) return report(kOutputFailed, output.error());
  std::unique_ptr<TuneWriter> writer;
  if (format == Format::Midi) {
    auto midi = std::make_unique<MidiFileWriter>(output);
    if (!midi->start(settings.trackNamed ? fileName(cardPath) : "")) return report(kOutputFailed, midi->error());
    writer = std::move(midi);
  } else if (format == Format::Svg) {
    auto svg = std::make_unique<SvgWriter>(output, fileName(cardPath), settings.notes.text());
    if (!svg->start()) return report(kOutputFailed, svg->error());
    writer = std::move(svg);
  } else {
    auto wav = std::make_unique<WavRenderer>(output);
    if (!wav->start()) return report(kOutputFailed, wav->error());
    writer = std::move(wav);
  }

  CardLineReader reader([&card](char* buffer, int size) { return card.read(buffer, size); });
  CardWalk walk(reader, settings.notes);
  const bool written = writeTune(walk, *writer);
  tellIfUtf8(reader, quoted(cardPath));
  if (walk.end() == CardEnd::ReadFailed)
    return report(kCardUnreadable, "cannot read " + quoted(cardPath) + ": " + std::strerror(card.readError()));
  if (!written || !writer->finish(walk.millis())) return report(kOutputFailed, writer->error());
  // One that came while the tail was rendered ends it before the old file is replaced.
  endOnSignal();
  if (!output.commit()) return report(kOutputFailed, output.error());
  if (walk.end() == CardEnd::MissingLineEnd) {
    return report(kMissingLineEnd, quoted(cardPath) + ": the last line has no line end, so " +
                                       leftOutText(walk.leftOut()) + " was left out; the lines before it are in " +
                                       quoted(outputPath));
  }
  if (settings.summary) report(0, summary(outputPath, walk.notes(), walk.millis()));
  return 0;
}

}  // namespace Render
