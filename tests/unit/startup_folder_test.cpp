/*
 * Runs StartupFolder::capture() in real directories and compares StartupFolder::text with a DOS
 * path on drive C:. The tests move the process into a folder, most of them one created under a
 * fresh temporary directory, then capture and compare. The working directory and the text are
 * shared by the whole process, so the fixture restores the one and clears the other around each
 * test.
 */
#include "player/startup_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class StartupFolderCapture : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "tonebell-start-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    // The temporary path may pass through a symbolic link, while the working directory is reported
    // resolved; without this the expected text could name another path.
    folder_ = fs::canonical(name);
    start_ = fs::current_path();
    StartupFolder::text.clear();
  }
  void TearDown() override {
    // Leaves the folder before deleting it, so that the process never stands in a removed
    // directory.
    fs::current_path(start_);
    fs::remove_all(folder_);
    StartupFolder::text.clear();
  }

  // What capture should give for an ASCII folder.
  static std::string dosFolder(const fs::path& path) {
    std::string text = "C:" + path.string();
    for (char& c : text)
      if (c == '/') c = '\\';
    return text;
  }

  fs::path folder_;
  fs::path start_;
};

TEST_F(StartupFolderCapture, TakesTheWorkingDirectory) {
  const fs::path airs = folder_ / "MUSIQUE" / "AIRS";
  fs::create_directories(airs);
  fs::current_path(airs);
  StartupFolder::capture();
  EXPECT_EQ(StartupFolder::text, dosFolder(airs));
}

TEST_F(StartupFolderCapture, RootIsDriveAndBackslash) {
  fs::current_path("/");
  StartupFolder::capture();
  EXPECT_EQ(StartupFolder::text, "C:\\");
}

TEST_F(StartupFolderCapture, ShortensADirectoryLongerThan64Characters) {
  const fs::path deep = folder_ / std::string(60, 'l') / std::string(60, 'm');
  fs::create_directories(deep);
  fs::current_path(deep);
  StartupFolder::capture();
  // \x85 is the Windows-1252 ellipsis: it stands for the directories left out, and the last one
  // stays whole.
  EXPECT_EQ(StartupFolder::text, "C:\\\x85\\" + std::string(60, 'm'));
}

TEST_F(StartupFolderCapture, WritesAccentsInWindows1252) {
  const fs::path cafe = folder_ / "Caf\xC3\xA9";
  fs::create_directory(cafe);
  fs::current_path(cafe);
  StartupFolder::capture();
  EXPECT_EQ(StartupFolder::text, dosFolder(folder_) + "\\Caf\xE9");
}

TEST_F(StartupFolderCapture, ShowsLettersWithoutADosFormAsQuestionMarks) {
  const fs::path music = folder_ / "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0";  // Музыка
  fs::create_directory(music);
  fs::current_path(music);
  StartupFolder::capture();
  // Six letters of two UTF-8 bytes each give six marks: one a character, not one a byte.
  EXPECT_EQ(StartupFolder::text, dosFolder(folder_) + "\\??????");
}

}  // namespace
