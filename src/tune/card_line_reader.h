#pragma once
// Reads the card file one card line at a time: a line of the file, or the
// part of it before a comma. The file goes through a 2048-byte buffer, so a
// file of any length reads with the same small memory.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "tune/utf8_scan.h"

class CardLineReader {
 public:
  // Fills buffer with up to size bytes; answers the count, 0 at the end of
  // the data, or minus the errno when reading failed.
  using ByteSource = std::function<int(char* buffer, int size)>;

  enum class Result {
    Line,            // line holds the card line
    MissingLineEnd,  // the data ended inside the card line
    ReadFailed,      // the data could not be read
  };

  static constexpr std::size_t kMaxLineLength = 255;
  static constexpr int kChunk = 2048;

  explicit CardLineReader(std::uint16_t handle);  // an open DOS file handle
  explicit CardLineReader(ByteSource source);

  // Nothing left to read, or only a final Ctrl-Z. False after a failed read,
  // so that the failure shows in readLine.
  bool atEnd();
  Result readLine(std::string& line);
  // The errno of the read that failed.
  int readError() const { return readError_; }
  // Whether the whole file has been read and looks like UTF-8.
  bool readWholeUtf8() const { return sourceDone_ && !failed_ && looksLikeUtf8(utf8_); }

 private:
  // A full card line ends only when what follows is nothing but its own end
  // (such as CR LF, or a closing quote and a comma); otherwise it is cut and
  // the rest of the line makes the next card lines. The bytes of that end,
  // and whether the ending rules would then remove a quote of the line.
  struct FullLineEnd {
    int length;
    bool takesQuote;
  };
  FullLineEnd fullLineEnd(bool quoted);

  int peek(int ahead);  // the next byte (ahead 0) or one of the two after it; -1 past the end
  int take();           // the next byte, -1 past the end

  ByteSource source_;
  // One chunk and the bytes still unread when it was read, at most the two
  // of the longest look-ahead.
  std::array<char, kChunk + 2> buffer_{};
  int position_ = 0;
  int size_ = 0;
  bool sourceDone_ = false;
  bool failed_ = false;
  int readError_ = 0;
  Utf8Scan utf8_;  // of every byte read so far
};
