#include "render/svg_writer.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp1252.h"
#include "render/tune_length.h"
#include "tune/utf8_scan.h"

namespace {

constexpr int kHighestNote = 127;
constexpr int kRows = kHighestNote + 1;
constexpr int kKeysPixels = 40;  // the note names on the left
constexpr int kTopPixels = 34;   // the heading and the seconds
constexpr int kBottomPixels = 10;
constexpr int kRightPixels = 10;
constexpr int kNarrowestRoll = 400;  // room for the heading of a short tune
constexpr int kFieldDigits = 11;
constexpr int kRollHeight = kRows * SvgWriter::kRowPixels;

// Where a moment of the tune lies across: a tenth of its milliseconds, to
// a tenth of a pixel.
std::string across(std::uint64_t millis) {
  const std::uint64_t tenths = millis * 10 / SvgWriter::kMillisPerPixel;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

int rowTop(int note) { return (kHighestNote - note) * SvgWriter::kRowPixels; }

std::string noteName(int note) {
  static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return names[note % 12] + std::to_string(note / 12 - 1);
}

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      out += '?';  // XML has no room for control characters, escaped or not
    else
      out += c;
  }
}

// A file name as XML text: its UTF-8 when it is some, else its bytes in
// the code page the program reads its cards in.
std::string nameText(const std::string& name) {
  const Utf8Scan scan = scanUtf8({}, name);
  std::string out;
  appendEscaped(out, !scan.invalid && scan.pending == 0 ? name : platform::cp1252ToUtf8(name));
  return out;
}

// The character a bar is labelled with, as the console would draw it; none
// for the blanks, the control codes and the bytes the code page leaves out.
std::optional<std::string> labelOf(char character) {
  const char32_t c = platform::cp1252ToUnicode(static_cast<unsigned char>(character));
  if (c <= 0x20 || c == 0x7F || c == 0xA0 || c == 0xAD) return std::nullopt;
  std::string out;
  appendEscaped(out, platform::cp1252ToUtf8(std::string_view(&character, 1)));
  return out;
}

std::string codeText(char character) {
  const auto code = static_cast<unsigned char>(character);
  const auto label = labelOf(character);
  return (label ? "\u201C" + *label + "\u201D " : std::string("code ")) + std::to_string(code);
}

std::string fieldText(long long value) {
  char text[kFieldDigits + 2];
  std::snprintf(text, sizeof text, "%0*lld", kFieldDigits, value);
  return text;
}

}  // namespace

bool SvgWriter::write(const std::string& text) { return file_.write(text.data(), text.size()); }

// "@@" in text stands for a field: eleven digits, filled in at the end.
bool SvgWriter::writeFields(const std::string& text) {
  std::size_t from = 0;
  for (std::size_t at = text.find("@@"); at != std::string::npos; at = text.find("@@", from)) {
    if (!write(text.substr(from, at - from))) return false;
    fields_.push_back(file_.size());
    if (!write(fieldText(0))) return false;
    from = at + 2;
  }
  return write(text.substr(from));
}

bool SvgWriter::start() {
  const std::string keys = std::to_string(kKeysPixels);
  const std::string rows = std::to_string(kRollHeight);
  // The black keys' rows of an octave, B at the top, and a line under C.
  std::string octave = "<rect width=\"100\" height=\"120\" fill=\"#fff\"/>";
  for (const int row : {1, 3, 5, 8, 10})
    octave += "<rect y=\"" + std::to_string(row * kRowPixels) + "\" width=\"100\" height=\"10\" fill=\"#eceff3\"/>";
  octave += "<rect y=\"119.4\" width=\"100\" height=\".6\" fill=\"#a9afbd\"/>";
  // The fields, in order: the width and height, the view's top, width and
  // height, the shown rows' top and height.
  return writeFields(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"@@\" height=\"@@\" viewBox=\"-" +
      keys + " @@ @@ @@\">\n<title>" + nameText(title_) +
      "</title>\n<style>\n"
      "text{font-family:'DejaVu Sans Mono',monospace;font-size:9px;fill:#333}\n"
      ".heading{font-family:'DejaVu Sans',sans-serif;font-size:12px;fill:#111}\n"
      ".note{fill:#e3b341;stroke:#8a6410;stroke-width:.5}\n"
      ".label{text-anchor:middle;fill:#111}\n"
      ".key{text-anchor:end}\n"
      ".line{stroke:#c0392b;stroke-width:1}\n"
      "</style>\n<defs>\n"
      "<pattern id=\"keys\" patternUnits=\"userSpaceOnUse\" width=\"100\" height=\"120\" y=\"" +
      std::to_string(rowTop(11 + 12 * 9)) + "\">" + octave +
      "</pattern>\n"
      "<pattern id=\"seconds\" patternUnits=\"userSpaceOnUse\" width=\"" +
      std::to_string(1000 / kMillisPerPixel) + "\" height=\"" + rows + "\"><rect width=\".6\" height=\"" + rows +
      "\" fill=\"#c5cad6\"/></pattern>\n"
      "<clipPath id=\"rows\"><rect width=\"100%\" y=\"@@\" height=\"@@\"/></clipPath>\n"
      "</defs>\n<rect x=\"-" +
      keys + "\" y=\"-" + std::to_string(kTopPixels) + "\" width=\"100%\" height=\"" +
      std::to_string(kTopPixels + kRollHeight + kBottomPixels) +
      "\" fill=\"#fff\"/>\n<g clip-path=\"url(#rows)\">\n<rect width=\"100%\" height=\"" + rows +
      "\" fill=\"url(#keys)\"/>\n<rect width=\"100%\" height=\"" + rows + "\" fill=\"url(#seconds)\"/>\n");
}

bool SvgWriter::startLine(std::uint64_t millis) {
  const std::string x = across(millis);
  return write("<line class=\"line\" x1=\"" + x + "\" x2=\"" + x + "\" y2=\"" + std::to_string(kRollHeight) + "\"/>\n");
}

bool SvgWriter::echo(std::uint64_t, char character) {
  character_ = character;
  return true;
}

bool SvgWriter::add(std::uint64_t millis, const MidiShortMessage& message) {
  const int kind = message.status & 0xF0;
  const bool on = kind == 0x90 && (message.data2 & 0x7F) != 0;
  const bool off = kind == 0x80 || kind == 0x90;
  if (!on && !off) return true;
  if (struck_ && !bar(*struck_, millis)) return false;
  struck_.reset();
  if (on) struck_ = Struck{millis, message.data1 & 0x7F, character_};
  return true;
}

bool SvgWriter::bar(const Struck& struck, std::uint64_t released) {
  ++notes_;
  lowest_ = std::min(lowest_, struck.note);
  highest_ = std::max(highest_, struck.note);
  const std::string y = std::to_string(rowTop(struck.note));
  std::string text = "<rect class=\"note\" x=\"" + across(struck.millis) + "\" y=\"" + y + "\" width=\"" +
                     across(released - struck.millis) + "\" height=\"" + std::to_string(kRowPixels) + "\"><title>" +
                     codeText(struck.character) + ", note " + std::to_string(struck.note) + " " +
                     noteName(struck.note) + ", at " + tuneLength(struck.millis) + "</title></rect>";
  if (const auto label = labelOf(struck.character); label && released - struck.millis >= kLabelledMillis) {
    text += "<text class=\"label\" x=\"" + across(struck.millis + (released - struck.millis) / 2) + "\" y=\"" +
            std::to_string(rowTop(struck.note) + kRowPixels - 2) + "\">" + *label + "</text>";
  }
  return write(text + "\n");
}

bool SvgWriter::finish(std::uint64_t millis) {
  if (struck_ && !bar(*struck_, millis)) return false;
  struck_.reset();
  // The rows of the notes played and one on either side; an octave about
  // middle C when there is none.
  const int low = highest_ < 0 ? 60 : std::max(0, lowest_ - 1);
  const int high = highest_ < 0 ? 72 : std::min(kHighestNote, highest_ + 1);
  const long long shownTop = rowTop(high);
  const long long shownHeight = (high - low + 1) * kRowPixels;
  const long long viewTop = shownTop - kTopPixels;
  const long long height = kTopPixels + shownHeight + kBottomPixels;
  const long long rollWidth =
      std::max<long long>(kNarrowestRoll, (long long)((millis + kMillisPerPixel - 1) / kMillisPerPixel) + kRightPixels);
  const long long width = kKeysPixels + rollWidth;

  std::string keyNames = "</g>\n";
  for (int note = (low + 11) / 12 * 12; note <= high; note += 12)
    keyNames += "<text class=\"key\" x=\"-4\" y=\"" + std::to_string(rowTop(note) + kRowPixels - 2) + "\">" +
                noteName(note) + "</text>\n";
  if (!write(keyNames)) return false;
  for (std::uint64_t second = 0; second * 1000 <= millis; ++second) {
    const std::string moment = tuneLength(second * 1000);
    if (!write("<text x=\"" + across(second * 1000 + 2 * kMillisPerPixel) + "\" y=\"" + std::to_string(shownTop - 4) +
               "\">" + moment.substr(0, moment.size() - 4) + "</text>\n"))  // without the ".000"
      return false;
  }
  std::string heading =
      nameText(title_) + ": " + std::to_string(notes_) + (notes_ == 1 ? " note, " : " notes, ") + tuneLength(millis);
  if (!chosen_.empty()) appendEscaped(heading += "; ", chosen_);
  if (!write("<text class=\"heading\" x=\"" + std::to_string(4 - kKeysPixels) + "\" y=\"" +
             std::to_string(viewTop + 14) + "\">" + heading + "</text>\n</svg>\n"))
    return false;

  const long long values[] = {width, height, viewTop, width, height, shownTop, shownHeight};
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string value = fieldText(values[i]);
    if (!file_.writeAt(fields_[i], value.data(), value.size())) return false;
  }
  return true;
}
