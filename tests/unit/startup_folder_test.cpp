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
    folder_ = fs::canonical(name);
    start_ = fs::current_path();
    StartupFolder::text.clear();
  }
  void TearDown() override {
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

TEST_F(StartupFolderCapture, TakesALongDirectoryWhole) {
  const fs::path deep = folder_ / std::string(60, 'l') / std::string(60, 'm');
  fs::create_directories(deep);
  fs::current_path(deep);
  StartupFolder::capture();
  EXPECT_EQ(StartupFolder::text, dosFolder(deep));
  EXPECT_GT(StartupFolder::text.size(), 3u + 64u);
}

TEST_F(StartupFolderCapture, WritesAccentsInWindows1252) {
  const fs::path cafe = folder_ / "Caf\xC3\xA9";
  fs::create_directory(cafe);
  fs::current_path(cafe);
  StartupFolder::capture();
  EXPECT_EQ(StartupFolder::text, dosFolder(folder_) + "\\Caf\xE9");
}

TEST_F(StartupFolderCapture, StaysEmptyWithoutAnExactDosName) {
  const fs::path odd = folder_ / "\xE6\x97\xA5";
  fs::create_directory(odd);
  fs::current_path(odd);
  StartupFolder::capture();
  EXPECT_EQ(StartupFolder::text, "");
}

}  // namespace
