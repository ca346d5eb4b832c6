// Reads a 1 KB and a 200 MB card file through the card-line reader, without
// playing, and prints the throughput and the peak memory after each. The
// reader goes through a fixed buffer, so the peak should not move by more
// than 8 MB between the two.
//
//   reader_memory [megabytes]   (200 unless given)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "platform/dos/dos_call.h"
#include "tune/card_line_reader.h"

namespace {

namespace fs = std::filesystem;

// The kernel keeps this as a high-water mark, in kilobytes on Linux. It never falls, so the small
// file has to be read before the large one for their difference to mean anything.
long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Plain, quoted, long and empty lines, CR LF and LF ends.
std::string sampleBlock() {
  std::string block;
  block += "Bonjour, les cloches!\r\n";
  block += "\"do, re, mi\",fa sol\n";
  block += std::string(700, 'x') + "\r\n";
  block += "\r\n";
  block += "La lune est claire ce soir.\n";
  return block;
}

// Writes one block at a time, so that making the large file does not itself raise the peak
// measured later.
void writeCardFile(const fs::path& path, std::size_t bytes) {
  const std::string block = sampleBlock();
  std::ofstream out(path, std::ios::binary);
  std::size_t written = 0;
  while (written + block.size() <= bytes) {
    out.write(block.data(), std::streamsize(block.size()));
    written += block.size();
  }
  // A last line of z fills the file to its exact size: 1024 bytes take one block of 775, then 248
  // z and the LF.
  out << std::string(bytes - written - 1, 'z') << '\n';
}

// Gives the path a drive and backslashes: /tmp/a becomes C:\tmp\a.
std::string dosPath(const fs::path& path) {
  std::string text = "C:" + path.string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

bool readThrough(const fs::path& path, const char* label) {
  // Kept in a variable because the registers hold only a pointer into it, which must outlive the
  // open call.
  const std::string dos = dosPath(path);
  DosRegisters opened;
  opened.ah = DOS_OPEN;
  opened.path = dos.c_str();
  DOS3Call(opened);
  if (opened.carry) {
    std::fprintf(stderr, "reader_memory: cannot open %s\n", path.c_str());
    return false;
  }

  // The clock starts after the open and stops before the close, so the throughput covers the
  // reader alone.
  const auto start = std::chrono::steady_clock::now();
  CardLineReader reader(opened.ax);
  std::string line;
  std::size_t lines = 0;
  std::size_t characters = 0;
  bool complete = true;
  while (!reader.atEnd()) {
    // Any result but a line ends the loop; the row is still printed, marked as stopped early, and
    // the caller gets false.
    if (reader.readLine(line) != CardLineReader::Result::Line) {
      complete = false;
      break;
    }
    ++lines;
    characters += line.size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  DosRegisters closing;
  closing.ah = DOS_CLOSE;
  // The open call left the handle in ax; the close call takes it in bx.
  closing.bx = opened.ax;
  DOS3Call(closing);

  const double megabytes = double(fs::file_size(path)) / (1024.0 * 1024.0);
  std::printf("%-7s %10.1f MB  %10zu card lines  %12zu characters  %8.3f s  %8.1f MB/s  peak %ld KB%s\n",
              label, megabytes, lines, characters, seconds, seconds > 0 ? megabytes / seconds : 0.0,
              peakKilobytes(), complete ? "" : "  (stopped early)");
  return complete;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  // strtoul gives 0 for text without digits, so such an argument ends here too.
  if (megabytes == 0) {
    std::fprintf(stderr, "usage: reader_memory [megabytes]\n");
    return 2;
  }
  std::string name = (fs::temp_directory_path() / "tonebell-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the folder's path can be taken from name only after this
  // call.
  if (!mkdtemp(name.data())) {
    std::perror("reader_memory: mkdtemp");
    return 1;
  }
  const fs::path folder = name;
  const fs::path small = folder / "small.txt";
  const fs::path large = folder / "tonebell.txt";
  writeCardFile(small, 1024);
  writeCardFile(large, megabytes * 1024 * 1024);

  const long before = peakKilobytes();
  std::printf("peak before reading: %ld KB\n", before);
  bool ok = readThrough(small, "1 KB");
  const long afterSmall = peakKilobytes();
  // The call stands left of the && so that the large file is read even when the small one failed.
  ok = readThrough(large, "large") && ok;
  const long afterLarge = peakKilobytes();
  fs::remove_all(folder);

  const long growth = afterLarge - afterSmall;
  std::printf("peak growth from the 1 KB file to the large one: %ld KB (target: under 8192 KB) %s\n", growth,
              growth < 8192 ? "ok" : "OVER");
  // Only failed reads change the exit status; growth over the target is just printed.
  return ok ? 0 : 1;
}
