/*
 * Checks the conversion of names between DOS, in Windows-1252 with backslashes, and Unix, in UTF-8
 * with slashes, as pure string work without touching a disk. Full paths on drive C go one way;
 * directories without their "C:\" come the other way and are then read back. The two directions
 * undo each other only for names that have a DOS form: the rest are shown with "?", which the way
 * back refuses. The last test shortens a DOS directory to a given number of characters.
 */
#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PathCase {
  std::string dos;
  std::string unixName;
};

TEST(DosPath, MapsDrivePathsToUnixPaths) {
  // Either case of the drive letter will do, and a run of backslashes becomes one slash, also at
  // the end, where it is kept. Bytes from \x80 up become two or three bytes of UTF-8. A colon is
  // special only after the drive.
  const PathCase cases[] = {
      {"C:\\MUSIQUE\\AIRS\\tonebell.txt", "/MUSIQUE/AIRS/tonebell.txt"},
      {"C:\\\\tonebell.txt", "/tonebell.txt"},
      {"c:\\a\\\\\\b\\", "/a/b/"},
      {"C:\\", "/"},
      {"C:\\Caf\xE9\\tonebell.txt", "/Caf\xC3\xA9/tonebell.txt"},
      {"C:\\\x80\x9F\xA0", "/\xE2\x82\xAC\xC5\xB8\xC2\xA0"},
      {"C:\\a b\tc:d", "/a b\tc:d"},
  };
  for (const PathCase& c : cases) {
    std::string unixPath;
    EXPECT_TRUE(platform::unixPathFromDos(c.dos, unixPath)) << c.dos;
    EXPECT_EQ(unixPath, c.unixName) << c.dos;
  }
}

TEST(DosPath, RefusesPathsOffDriveCOrWithUndefinedBytes) {
  // "C:tonebell.txt" has no backslash after the colon and so is relative, which is refused like a
  // missing drive. The five single bytes have no character in Windows-1252.
  for (const char* dos : {"D:\\tonebell.txt", "A:\\", "C:tonebell.txt", "C:", "\\tonebell.txt",
                          "tonebell.txt", "", "C:\\\x81", "C:\\a\\\x8D\\b", "C:\\\x8F", "C:\\\x90",
                          "C:\\\x9D", "C:\\??????\\tonebell.txt", "C:\\what?"}) {
    // A refused path must leave the output as it was, so it starts with a recognisable value.
    std::string unixPath = "unchanged";
    EXPECT_FALSE(platform::unixPathFromDos(dos, unixPath)) << dos;
    EXPECT_EQ(unixPath, "unchanged");
  }
}

TEST(DosPath, MapsUnixDirectoriesBothWays) {
  const PathCase cases[] = {
      {"", "/"},
      {"MUSIQUE\\AIRS", "/MUSIQUE/AIRS"},
      {"Caf\xE9", "/Caf\xC3\xA9"},
      {"\x80uro\\\x9F", "/\xE2\x82\xAC" "uro/\xC5\xB8"},
  };
  for (const PathCase& c : cases) {
    std::string dos;
    EXPECT_TRUE(platform::dosDirectoryFromUnix(c.unixName, dos)) << c.unixName;
    EXPECT_EQ(dos, c.dos) << c.unixName;
    std::string back;
    // The directory lacks its drive, so "C:\" goes in front before it is read back; for the root
    // that makes "C:\" alone.
    EXPECT_TRUE(platform::unixPathFromDos("C:\\" + dos, back));
    EXPECT_EQ(back, c.unixName);
  }
}

TEST(DosPath, ShowsWhatHasNoDosFormAsQuestionMarks) {
  // A valid character without a DOS form gives one "?" however many bytes it has: twelve bytes of
  // Cyrillic give six. Malformed UTF-8 gives one for each byte, so the two overlong bytes give
  // two.
  const PathCase cases[] = {
      {"home\\user\\??????", "/home/user/\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0"},  // Музыка
      {"??\\a", "/\xE9\x9F\xB3\xE6\xA5\xBD/a"},                                                    // 音楽
      {"Caf?", "/Caf\xE9"},               // Latin-1, not UTF-8
      {"a?b", "/a\\b"},                   // a backslash would read back as two names
      {"?", "/\xC2\x80"},                 // a C1 control: its byte means the euro sign here
      {"??", "/\xC1\xA9"},                // overlong
      {"?x", "/\xF0\x9F\x8E\xB5x"},       // beyond the code page: one character
      {"??", "/\xE6\x97"},                // cut short
      {"\xE9t\xE9?", "/\xC3\xA9t\xC3\xA9\xE2\x98\x80"},
  };
  for (const PathCase& c : cases) {
    std::string dos;
    EXPECT_TRUE(platform::dosDirectoryFromUnix(c.unixName, dos)) << c.unixName;
    EXPECT_EQ(dos, c.dos) << c.unixName;
    std::string back = "unchanged";
    EXPECT_FALSE(platform::unixPathFromDos("C:\\" + dos, back)) << "a \"?\" reads back as no name";
  }
  // Only absolute Unix paths have a DOS directory, and a refusal leaves the output alone.
  for (const char* relative : {"relative", ""}) {
    std::string dos = "unchanged";
    EXPECT_FALSE(platform::dosDirectoryFromUnix(relative, dos)) << relative;
    EXPECT_EQ(dos, "unchanged");
  }
}

TEST(DosPath, ShortensADirectoryToItsRoom) {
  const std::string deep = "aaaa\\" + std::string(100, 'd');
  // Room counts characters without a terminator. "MUSIQUE\AIRS" has 12, so 12 keeps it and 11 does
  // not. "aaaa\bbbb\cccc" has 14; with its first name replaced it has exactly 11, and at 10
  // another name must go. When even the last name is too long, it is cut to fill the room after
  // the ellipsis byte.
  const struct {
    std::string directory;
    std::size_t room;
    std::string shortened;
  } cases[] = {
      {"MUSIQUE\\AIRS", 64, "MUSIQUE\\AIRS"},
      {"MUSIQUE\\AIRS", 12, "MUSIQUE\\AIRS"},
      {"MUSIQUE\\AIRS", 11, "\x85\\AIRS"},
      {"aaaa\\bbbb\\cccc", 11, "\x85\\bbbb\\cccc"},
      {"aaaa\\bbbb\\cccc", 10, "\x85\\cccc"},
      {deep, 11, "\x85" + std::string(10, 'd')},
      {deep, 1, "\x85"},
      {"", 1, ""},
  };
  for (const auto& c : cases) {
    const std::string shortened = platform::shortDosDirectory(c.directory, c.room);
    EXPECT_EQ(shortened, c.shortened) << c.directory << " in " << c.room;
    EXPECT_LE(shortened.size(), c.room);
  }
}

}  // namespace
