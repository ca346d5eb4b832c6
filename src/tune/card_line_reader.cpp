/*
 * Splits a byte stream into card lines with at most two bytes of look-ahead. Bytes pass through
 * peek(), which refills the buffer, and take(), which consumes them; readLine() builds a line from
 * them and asks fullLineEnd() only when the line is full. A failed read stays recorded, so that
 * atEnd() answers false and readLine() reports it.
 */
#include "tune/card_line_reader.h"

#include <cstring>
#include <utility>

#include "platform/dos/dos_call.h"

namespace {

constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kCtrlZ = 26;
constexpr int kComma = ',';
constexpr int kQuote = '"';

}  // namespace

CardLineReader::CardLineReader(std::uint16_t handle)
    : CardLineReader([handle](char* buffer, int size) {
        DosRegisters r;
        r.ah = DOS_READ;
        r.bx = handle;
        r.cx = static_cast<std::uint16_t>(size);
        r.buffer = buffer;
        DOS3Call(r);
        // A DOS error becomes negative, which peek() tells from a count.
        return r.carry ? -r.systemError : int(r.ax);
      }) {}

CardLineReader::CardLineReader(ByteSource source) : source_(std::move(source)) {}

int CardLineReader::peek(int ahead) {
  while (size_ - position_ <= ahead && !sourceDone_) {
    // At most two unread bytes are moved to the front, so a whole chunk fits behind them.
    const int kept = size_ - position_;
    std::memmove(buffer_.data(), buffer_.data() + position_, std::size_t(kept));
    position_ = 0;
    size_ = kept;
    const int count = source_(buffer_.data() + size_, kChunk);
    if (count < 0) {
      failed_ = true;
      readError_ = -count;
    }
    if (count <= 0) {
      sourceDone_ = true;
    } else {
      utf8_ = scanUtf8(utf8_, std::string_view(buffer_.data() + size_, std::size_t(count)));
      size_ += count;
    }
  }
  if (size_ - position_ <= ahead) return -1;
  return static_cast<unsigned char>(buffer_[std::size_t(position_ + ahead)]);
}

int CardLineReader::take() {
  const int c = peek(0);
  if (c >= 0) ++position_;
  return c;
}

CardLineReader::FullLineEnd CardLineReader::fullLineEnd(bool quoted) {
  const int first = peek(0);
  const int second = peek(1);
  // In a quoted line a comma after CR is ordinary text.
  if (first == kCarriageReturn && (second == kLineFeed || (second == kComma && !quoted)))
    return {2, quoted};
  if (quoted && first == kQuote) {
    if (second == kComma) return {2, true};
    if (second == kLineFeed) return {2, false};
    if (second == kCarriageReturn && peek(2) == kLineFeed) return {3, false};
    // Two quotes and a comma: the comma takes one, the ending rules the other.
    if (second == kQuote && peek(2) == kComma) return {3, false};
  }
  return {0, false};
}

bool CardLineReader::atEnd() {
  const int next = peek(0);
  // Ctrl-Z counts as the end only as the last byte; elsewhere it is text.
  const bool end = next < 0 || (next == kCtrlZ && peek(1) < 0);
  return end && !failed_;
}

CardLineReader::Result CardLineReader::readLine(std::string& line) {
  line.clear();
  int c = take();
  if (c < 0) return failed_ ? Result::ReadFailed : Result::MissingLineEnd;
  if (c == kLineFeed) return Result::Line;
  const bool quoted = c == kQuote;
  // An opening quote is dropped and makes commas ordinary; any other first byte here, even a
  // comma, is text.
  if (!quoted) line += char(c);

  for (;;) {
    c = peek(0);
    if (c < 0) return failed_ ? Result::ReadFailed : Result::MissingLineEnd;
    // In a quoted line a comma ends it only right after a quote: "A,B", gives A,B.
    if (c == kComma && quoted && !line.empty() && line.back() == kQuote) {
      take();
      line.pop_back();
      break;
    }
    if (c == kLineFeed || (c == kComma && !quoted)) {
      take();
      if (!line.empty() && line.back() == kCarriageReturn) line.pop_back();
      break;
    }
    // Unquoted, 255 letters and CR LF are one line; 300 letters and CR LF give 255 and then 45.
    if (line.size() == kMaxLineLength) {
      const FullLineEnd end = fullLineEnd(quoted);
      // The bytes that decide how the card line ends could not be read.
      if (failed_) return Result::ReadFailed;
      for (int i = 0; i < end.length; ++i) take();
      if (end.takesQuote && line.back() == kQuote) line.pop_back();
      return Result::Line;
    }
    take();
    line += char(c);
  }
  if (quoted && !line.empty() && line.back() == kQuote) line.pop_back();
  return Result::Line;
}
