#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PathCase {
  std::string dos;
  std::string unixName;
};

TEST(DosPath, MapsDrivePathsToUnixPaths) {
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
  for (const char* dos : {"D:\\tonebell.txt", "A:\\", "C:tonebell.txt", "C:", "\\tonebell.txt",
                          "tonebell.txt", "", "C:\\\x81", "C:\\a\\\x8D\\b", "C:\\\x8F", "C:\\\x90",
                          "C:\\\x9D"}) {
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
    EXPECT_TRUE(platform::unixPathFromDos("C:\\" + dos, back));
    EXPECT_EQ(back, c.unixName);
  }
}

TEST(DosPath, RefusesUnixNamesWithoutAnExactDosName) {
  for (const char* unixName : {
           "/\xE6\x97\xA5\xE6\x9C\xAC",  // not in the code page
           "/Caf\xE9",                   // Latin-1, not UTF-8
           "/a\\b",                      // would come back as two names
           "/\xC2\x80",                  // a C1 control: its byte means the euro sign here
           "/\xC1\xA9",                  // overlong
           "/\xF0\x9F\x8E\xB5",          // beyond the code page
           "relative",
           "",
       }) {
    std::string dos = "unchanged";
    EXPECT_FALSE(platform::dosDirectoryFromUnix(unixName, dos)) << unixName;
    EXPECT_EQ(dos, "unchanged");
  }
}

}  // namespace
