#include "player/card_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos_call.h"
#include "platform/dos/dos_path.h"
#include "player/card_line_reader.h"
#include "player/startup_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(CardFile, PathIsInTheStartupFolder) {
  const struct {
    const char* folder;
    const char* path;
    const char* unixPath;
  } cases[] = {
      {"C:\\MUSIQUE\\AIRS", "C:\\MUSIQUE\\AIRS\\tonebell.txt", "/MUSIQUE/AIRS/tonebell.txt"},
      {"C:\\", "C:\\\\tonebell.txt", "/tonebell.txt"},
      {"C:\\Caf\xE9", "C:\\Caf\xE9\\tonebell.txt", "/Caf\xC3\xA9/tonebell.txt"},
  };
  for (const auto& c : cases) {
    StartupFolder::text = c.folder;
    CardFile::buildPath();
    EXPECT_EQ(CardFile::path, c.path);
    std::string unixPath;
    EXPECT_TRUE(platform::unixPathFromDos(CardFile::path, unixPath));
    EXPECT_EQ(unixPath, c.unixPath);
  }
}

TEST(CardFile, NoFolderMeansNoFile) {
  StartupFolder::text.clear();
  CardFile::buildPath();
  EXPECT_EQ(CardFile::path, "\\tonebell.txt");
  std::string unixPath;
  EXPECT_FALSE(platform::unixPathFromDos(CardFile::path, unixPath));
}

// The road of a card playback: the folder, the path, find-first, open, the
// card lines through the file handle, close.
TEST(CardFile, ReadsTheFileOfTheStartupFolder) {
  std::string name = (fs::temp_directory_path() / "tonebell-card-XXXXXX").string();
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  const fs::path folder = fs::canonical(name);
  std::ofstream(folder / "tonebell.txt", std::ios::binary) << "do,re\r\n\"mi, fa\",sol\n\x1A";
  const fs::path start = fs::current_path();
  fs::current_path(folder);
  StartupFolder::text.clear();
  StartupFolder::capture();
  fs::current_path(start);
  CardFile::buildPath();

  DosRegisters find;
  find.ah = DOS_FIND_FIRST;
  find.cx = 1;
  find.path = CardFile::path.c_str();
  DOS3Call(find);
  EXPECT_FALSE(find.carry);

  DosRegisters opened;
  opened.ah = DOS_OPEN;
  opened.path = CardFile::path.c_str();
  DOS3Call(opened);
  ASSERT_FALSE(opened.carry);
  CardLineReader reader(opened.ax);
  std::vector<std::string> lines;
  std::string line;
  while (!reader.atEnd()) {
    ASSERT_EQ(reader.readLine(line), CardLineReader::Result::Line);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"do", "re", "mi, fa", "sol"}));

  DosRegisters closing;
  closing.ah = DOS_CLOSE;
  closing.bx = opened.ax;
  DOS3Call(closing);
  EXPECT_FALSE(closing.carry);
  fs::remove_all(folder);
}

}  // namespace
