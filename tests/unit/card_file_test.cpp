/*
 * Checks how the card file's path is built from the start-up folder, and that a file reached by
 * that path gives the expected card lines. StartupFolder::text and CardFile::path are shared
 * static state: set or capture the folder first, then call buildPath, then use the path. The
 * fixture also changes the process's current directory and restores it afterwards.
 */
#include "player/card_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos_call.h"
#include "platform/dos/dos_path.h"
#include "player/startup_folder.h"
#include "tune/card_line_reader.h"

namespace {

namespace fs = std::filesystem;

TEST(CardFile, PathIsInTheStartupFolder) {
  // A folder that already ends in a backslash gets a second one, yet the Unix path has a single
  // slash. The byte E9 of the DOS name becomes the UTF-8 pair C3 A9.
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
  // Without a folder the path has no drive, and the conversion to a Unix path refuses it.
  EXPECT_EQ(CardFile::path, "\\tonebell.txt");
  std::string unixPath;
  EXPECT_FALSE(platform::unixPathFromDos(CardFile::path, unixPath));
}

class CardFileRoad : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "tonebell-card-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = fs::canonical(name);
    start_ = fs::current_path();
  }
  void TearDown() override {
    // The test leaves the process inside folder_, so step out before the folder is deleted.
    fs::current_path(start_);
    fs::remove_all(folder_);
  }

  // The card lines read along the road of a card playback: find-first,
  // open, the card lines through the file handle, close.
  static std::vector<std::string> readCardFile() {
    CardFile::buildPath();
    // The registers hold a bare pointer into CardFile::path, so the path must stay unchanged until
    // the open is done. Failure shows in carry and is returned as a text that no case expects.
    DosRegisters find;
    find.ah = DOS_FIND_FIRST;
    find.cx = 1;
    find.path = CardFile::path.c_str();
    DOS3Call(find);
    if (find.carry) return {"not found"};

    DosRegisters opened;
    opened.ah = DOS_OPEN;
    opened.path = CardFile::path.c_str();
    DOS3Call(opened);
    if (opened.carry) return {"not opened"};
    CardLineReader reader(opened.ax);
    std::vector<std::string> lines;
    std::string line;
    while (!reader.atEnd() && reader.readLine(line) == CardLineReader::Result::Line) lines.push_back(line);

    DosRegisters closing;
    closing.ah = DOS_CLOSE;
    closing.bx = opened.ax;
    DOS3Call(closing);
    return lines;
  }

  fs::path folder_;
  fs::path start_;
};

// The folder, however it is named, however deep, and renamed once the
// program has started, finds its card file.
TEST_F(CardFileRoad, ReadsTheFileOfTheStartupFolder) {
  const std::string music = "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0";  // Музыка
  const std::string ongaku = "\xE9\x9F\xB3\xE6\xA5\xBD";                               // 音楽
  const struct {
    const char* what;
    std::vector<std::string> names;  // the folders to go down, one at a time
    bool renamed;
  } cases[] = {
      {"Latin", {"Caf\xC3\xA9"}, false},
      {"Cyrillic", {music}, false},
      {"Japanese", {ongaku}, false},
      {"4300 characters deep", std::vector<std::string>(22, std::string(195, 'd')), false},
      {"renamed", {"airs"}, true},
  };
  for (const auto& c : cases) {
    fs::current_path(folder_);
    // Going down by relative names keeps each call short: 22 names of 195 characters make more
    // than 4290, too long for one path on Linux.
    for (const std::string& name : c.names) {
      fs::create_directory(name);
      fs::current_path(name);
    }
    std::ofstream("tonebell.txt", std::ios::binary) << "do,re\r\n\"mi, fa\",sol\n\x1A";
    StartupFolder::text.clear();
    StartupFolder::capture();
    EXPECT_LE(StartupFolder::text.size(), 3u + 64u) << c.what;
    if (c.renamed) fs::rename(folder_ / c.names.front(), folder_ / "chants");
    // Leaves the card's folder, so that the file cannot be found merely through the current
    // directory.
    fs::current_path(folder_);
    EXPECT_EQ(readCardFile(), (std::vector<std::string>{"do", "re", "mi, fa", "sol"})) << c.what;
  }
}

}  // namespace
