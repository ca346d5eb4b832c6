/*
 * Runs the DOS file calls against real files in a temporary folder. A test fills a DosRegisters,
 * hands it to DOS3Call and reads the outcome from the same structure: carry marks failure, ax
 * holds the result or the DOS error, and systemError the errno behind it. The fixture gives each
 * of its tests a new folder and restores the working directory, which belongs to the whole
 * process. Several tests depend on order, because asking for the current directory also makes the
 * name it returns usable in later paths. The last test leaves DOS3Call aside and checks the
 * retrying read on a pipe.
 */
#include "platform/dos/dos_call.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/dos/read_retrying.h"

namespace {

namespace fs = std::filesystem;

// «/tmp/x/y» -> «C:\tmp\x\y», for ASCII names.
std::string dosPath(const fs::path& path) {
  // Copies the bytes as they are, with no change of code page, so names with accents are put
  // together by hand in the tests.
  std::string text = "C:" + path.string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

void writeFile(const fs::path& path, const std::string& content) {
  // The stream is a temporary that closes at the end of this statement, so the content is in the
  // file before the caller goes on.
  std::ofstream(path, std::ios::binary) << content;
}

// For calls that need only a function number and perhaps a path. The path register points into the
// argument, so callers use just the numeric registers of the result.
DosRegisters call(std::uint8_t function, const std::string& path = {}) {
  DosRegisters r;
  r.ah = function;
  r.path = path.c_str();
  DOS3Call(r);
  return r;
}

// On success ax is the number of bytes placed in the buffer, which gets no terminator here.
DosRegisters readFrom(std::uint16_t handle, char* buffer, std::uint16_t size) {
  DosRegisters r;
  r.ah = DOS_READ;
  r.bx = handle;
  r.cx = size;
  r.buffer = buffer;
  DOS3Call(r);
  return r;
}

class DosCall : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string of its own.
    std::string name = (fs::temp_directory_path() / "tonebell-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    // The working directory is reported with symbolic links resolved. The folder is resolved too,
    // or the comparisons with its DOS path would fail where the temporary directory is reached
    // through a link.
    folder_ = fs::canonical(name);
    start_ = fs::current_path();
  }
  void TearDown() override {
    // The process must leave the folder before it is deleted. The permissions come back first,
    // because a test may have changed them and removal needs write and search rights.
    fs::current_path(start_);
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }

  // The directory as 47h answers it, with a buffer of size bytes.
  DosRegisters currentDirectory(std::string& text, int size, int drive = 3) {
    // Filled with blanks, so an answer ends where the call wrote its terminator. Even with size 0
    // the string has a terminator of its own, and text becomes empty.
    std::string buffer(std::size_t(size), ' ');
    DosRegisters r;
    r.ah = DOS_CURRENT_DIRECTORY;
    r.dl = std::uint8_t(drive);
    r.cx = std::uint16_t(size);
    r.buffer = buffer.data();
    DOS3Call(r);
    text = buffer.c_str();
    return r;
  }

  // The test's own folder, as an absolute path without symbolic links.
  fs::path folder_;
  // The working directory to return to when the test ends.
  fs::path start_;
};

TEST_F(DosCall, CurrentDriveIsC) {
  const DosRegisters r = call(DOS_CURRENT_DRIVE);
  EXPECT_FALSE(r.carry);
  // This answer counts from A = 0, so C is 2, whereas the current-directory query below takes C as
  // 3.
  EXPECT_EQ(r.al, 2);
}

TEST_F(DosCall, CurrentDirectoryIsTheWorkingDirectory) {
  fs::current_path(folder_);
  std::string text;
  // 0 asks for the current drive and 3 for C; both must give the same answer.
  for (int drive : {0, 3}) {
    const DosRegisters r = currentDirectory(text, 65, drive);
    EXPECT_FALSE(r.carry);
    // The answer carries neither drive nor leading backslash, so substr(3) takes "C:\" off:
    // "C:\tmp\x" becomes "tmp\x".
    EXPECT_EQ(text, dosPath(folder_).substr(3));
  }

  // At the root nothing is left after "C:\", so the answer is an empty string and still a success.
  fs::current_path("/");
  EXPECT_FALSE(currentDirectory(text, 65).carry);
  EXPECT_EQ(text, "");
}

TEST_F(DosCall, CurrentDirectoryOfAnotherDriveFails) {
  std::string text;
  for (int drive : {1, 2, 4, 26}) {
    const DosRegisters r = currentDirectory(text, 65, drive);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, DOS_ERROR_INVALID_DRIVE);
  }
}

TEST_F(DosCall, LongCurrentDirectoryIsShortenedToItsBuffer) {
  // The two long names and their separators make 82 characters on top of the folder's path, more
  // than the 64 that a 65-byte buffer holds beside its terminator.
  const fs::path deep = folder_ / std::string(40, 'd') / std::string(40, 'e');
  fs::create_directories(deep);
  fs::current_path(deep);
  const std::string whole = dosPath(deep).substr(3);
  ASSERT_GT(whole.size(), 64u);

  std::string text;
  DosRegisters r = currentDirectory(text, 65);
  EXPECT_FALSE(r.carry);
  // Leading names are dropped whole and \x85, the ellipsis of Windows-1252, takes their place.
  // With the e's that makes 42 characters; keeping the d's as well would take 83.
  EXPECT_EQ(text, "\x85\\" + std::string(40, 'e'));
  // One byte more than the name, for the terminator, is just enough to get it whole.
  EXPECT_FALSE(currentDirectory(text, int(whole.size()) + 1).carry);
  EXPECT_EQ(text, whole);

  // Size 0 has no room even for the terminator, so this fails instead of shortening.
  r = currentDirectory(text, 0);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, DOS_ERROR_BUFFER_TOO_SMALL);
}

TEST_F(DosCall, CurrentDirectoryInWindows1252) {
  // The two UTF-8 bytes of the accented letter come back as the single byte \xE9.
  const fs::path cafe = folder_ / "Caf\xC3\xA9";
  fs::create_directory(cafe);
  fs::current_path(cafe);
  std::string text;
  EXPECT_FALSE(currentDirectory(text, 200).carry);
  EXPECT_EQ(text, dosPath(folder_).substr(3) + "\\Caf\xE9");
}

TEST_F(DosCall, CurrentDirectoryShowsWhatHasNoDosFormAsQuestionMarks) {
  // A valid character outside the code page gives one "?" for its three bytes, and a byte that is
  // not valid UTF-8 gives one too. A backslash inside a Unix name is hidden because it would read
  // as a separator.
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"\xE6\x97\xA5", "?"}, {"Caf\xE9", "Caf?"}, {"a\\b", "a?b"}};
  for (const auto& c : cases) {
    fs::current_path(start_);
    const fs::path odd = folder_ / c.name;
    fs::create_directory(odd);
    fs::current_path(odd);
    std::string text;
    EXPECT_FALSE(currentDirectory(text, 200).carry) << c.name;
    EXPECT_EQ(text, dosPath(folder_).substr(3) + "\\" + c.shown);
  }
}

// The name the current-directory query gives leads to the folder it named,
// also where that name has no Unix counterpart, and only there.
TEST_F(DosCall, TheNamedFolderLeadsToItsFiles) {
  // Six letters outside Windows-1252, so this folder is shown as six question marks, exactly the
  // real name of the next one.
  const fs::path music = folder_ / "\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0";  // Музыка
  const fs::path marks = folder_ / "??????";
  // At 80 characters this name alone is too long for a 65-byte buffer.
  const fs::path shortened = folder_ / std::string(80, 's');
  for (const fs::path& folder : {music, marks, shortened}) {
    fs::create_directory(folder);
    // Each file holds the name of its folder, so what is read back proves which of the folders was
    // reached.
    writeFile(folder / "tonebell.txt", folder.filename().string() + "\n");
  }
  // What each of the folders reads as, once it has been named.
  const auto readThrough = [&](const std::string& path) {
    // A failed open comes back as text such as "error 2", so a mismatch shows the DOS error in the
    // test's output.
    const DosRegisters opened = call(DOS_OPEN, path);
    if (opened.carry) return std::string("error ") + std::to_string(opened.ax);
    char buffer[128];
    const DosRegisters r = readFrom(opened.ax, buffer, sizeof buffer);
    DosRegisters closing;
    closing.ah = DOS_CLOSE;
    closing.bx = opened.ax;
    DOS3Call(closing);
    return std::string(buffer, r.ax);
  };

  const std::string parent = dosPath(folder_).substr(3);
  // The first two folders share one shown name, so only the latest query can tell them apart. The
  // third is cut to 64 characters: the ellipsis byte and 63 letters.
  const struct {
    fs::path folder;
    std::string name;
  } cases[] = {
      {music, parent + "\\??????"},
      {marks, parent + "\\??????"},
      {shortened, "\x85" + std::string(63, 's')},
  };
  for (const auto& [folder, expectedName] : cases) {
    // The order matters: the folder is entered and then asked for by name, and that query ties the
    // name to this folder for the paths below.
    fs::current_path(folder);
    std::string name;
    ASSERT_FALSE(currentDirectory(name, 65).carry);
    EXPECT_EQ(name, expectedName);
    const std::string base = "C:\\" + name;
    EXPECT_FALSE(call(DOS_FIND_FIRST, base + "\\tonebell.txt").carry) << base;
    // A doubled separator after the name counts as one.
    EXPECT_FALSE(call(DOS_FIND_FIRST, base + "\\\\tonebell.txt").carry) << base;
    EXPECT_EQ(readThrough(base + "\\tonebell.txt"), folder.filename().string() + "\n") << base;
    // Only the whole name, followed by a separator, leads there.
    EXPECT_TRUE(call(DOS_FIND_FIRST, base + "x\\tonebell.txt").carry) << base;
    // One character less is a different name, which leads nowhere, even when both consist of
    // question marks.
    EXPECT_TRUE(call(DOS_FIND_FIRST, base.substr(0, base.size() - 1) + "\\tonebell.txt").carry) << base;
  }

  // Named again elsewhere, "??????" leads nowhere: it could mean either folder.
  fs::current_path(folder_);
  std::string name;
  ASSERT_FALSE(currentDirectory(name, 65).carry);
  const DosRegisters r = call(DOS_FIND_FIRST, dosPath(marks / "tonebell.txt"));
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, DOS_ERROR_INVALID_NAME);
}

TEST_F(DosCall, TheNamedFolderIsHeldWhenRenamedOrDeleted) {
  const fs::path airs = folder_ / "airs";
  fs::create_directory(airs);
  writeFile(airs / "tonebell.txt", "do\n");
  fs::current_path(airs);
  std::string name;
  ASSERT_FALSE(currentDirectory(name, 200).carry);
  // After this no path on disk matches the name given above, yet the name must still reach the
  // file in the renamed folder.
  fs::rename(airs, folder_ / "chants");
  EXPECT_FALSE(call(DOS_FIND_FIRST, "C:\\" + name + "\\tonebell.txt").carry) << "renamed";

  // A folder deleted before it is named still has its last name.
  fs::remove(folder_ / "chants" / "tonebell.txt");
  // The process is still inside the folder it deletes here, so the query below runs in a working
  // directory that no longer has a path.
  fs::remove(folder_ / "chants");
  std::string text;
  EXPECT_FALSE(currentDirectory(text, 200).carry);
  EXPECT_EQ(text, dosPath(folder_ / "chants").substr(3));
  const DosRegisters r = call(DOS_FIND_FIRST, "C:\\" + text + "\\tonebell.txt");
  EXPECT_TRUE(r.carry);
  // The name is accepted, and the lookup then fails as a missing file, not as an invalid name.
  EXPECT_EQ(r.systemError, ENOENT);
}

TEST_F(DosCall, FindFirstFindsOnlyOrdinaryFiles) {
  writeFile(folder_ / "tonebell.txt", "do\n");
  writeFile(folder_ / ".tonebell.txt", "do\n");
  writeFile(folder_ / "locked.txt", "do\n");
  // Read-only files count as ordinary ones and must be found.
  fs::permissions(folder_ / "locked.txt", fs::perms::owner_read);
  fs::create_directory(folder_ / "folder.txt");
  ASSERT_EQ(mkfifo((folder_ / "fifo.txt").c_str(), 0600), 0);
  fs::create_directory(folder_ / "Caf\xC3\xA9");
  writeFile(folder_ / "Caf\xC3\xA9" / "tonebell.txt", "do\n");
  fs::create_symlink(folder_ / "tonebell.txt", folder_ / "link.txt");
  fs::create_directory(folder_ / "what?");
  writeFile(folder_ / "what?" / "tonebell.txt", "do\n");
  // Longer than the 240 characters the old call took, and never cut short.
  fs::path deep = folder_;
  // Six names of 50 letters each, from k's to p's, make 306 characters with their separators.
  for (int i = 0; i < 6; ++i) deep /= std::string(50, char('k' + i));
  fs::create_directories(deep);
  writeFile(deep / "tonebell.txt", "do\n");
  ASSERT_GT(dosPath(deep / "tonebell.txt").size(), 300u);

  const std::string base = dosPath(folder_);
  // A link to an ordinary file is found, and a doubled separator is harmless. Hidden files,
  // folders, pipes and devices are not found, nor is a file name followed by a backslash. The
  // 300-letter name exceeds what common file systems take, and \x81 has no character in
  // Windows-1252.
  const struct {
    std::string path;
    bool found;
  } cases[] = {
      {base + "\\tonebell.txt", true},
      {base + "\\\\tonebell.txt", true},
      {base + "\\locked.txt", true},
      {base + "\\link.txt", true},
      {base + "\\Caf\xE9\\tonebell.txt", true},
      {dosPath(deep / "tonebell.txt"), true},
      {base + "\\.tonebell.txt", false},
      {base + "\\folder.txt", false},
      {base + "\\fifo.txt", false},
      {"C:\\dev\\null", false},
      {base + "\\missing.txt", false},
      {base + "\\tonebell.txt\\", false},
      {base + "\\" + std::string(300, 'n'), false},
      {"D" + base.substr(1) + "\\tonebell.txt", false},
      {base + "\\Caf\x81\\tonebell.txt", false},
      {base + "\\what?\\tonebell.txt", false},  // "?" is no name but that of the named folder
  };
  for (const auto& c : cases) {
    DosRegisters r;
    r.ah = DOS_FIND_FIRST;
    // The attribute mask of the search; bit 0 is the read-only attribute of DOS.
    r.cx = 1;
    r.path = c.path.c_str();
    DOS3Call(r);
    EXPECT_EQ(!r.carry, c.found) << c.path;
  }
}

TEST_F(DosCall, OpenReadClose) {
  std::string content;
  for (int i = 0; i < 5000; ++i) content += char('a' + i % 26);
  writeFile(folder_ / "tonebell.txt", content);

  const DosRegisters opened = call(DOS_OPEN, dosPath(folder_ / "tonebell.txt"));
  ASSERT_FALSE(opened.carry);
  std::string read;
  // 5000 bytes in blocks of 2048: 2048 + 2048 + 904, then a read of 0 bytes that marks the end of
  // the file without setting carry.
  for (int expected : {2048, 2048, 904, 0}) {
    char buffer[2048];
    const DosRegisters r = readFrom(opened.ax, buffer, sizeof buffer);
    ASSERT_FALSE(r.carry);
    EXPECT_EQ(r.ax, expected);
    // Takes only the ax bytes that were read; after a short block the rest of the buffer is not
    // part of the file.
    read.append(buffer, r.ax);
  }
  EXPECT_EQ(read, content);

  DosRegisters closed;
  closed.ah = DOS_CLOSE;
  closed.bx = opened.ax;
  DOS3Call(closed);
  EXPECT_FALSE(closed.carry);
  // The handle is gone, whatever the system does with its number.
  DOS3Call(closed);
  EXPECT_TRUE(closed.carry);
  EXPECT_EQ(closed.ax, DOS_ERROR_INVALID_HANDLE);
}

TEST_F(DosCall, OnlyOpenedHandlesAreReadOrClosed) {
  char buffer[16];
  // 0, 1 and 2 are the process's standard streams, which DOS_OPEN never handed out. They must be
  // refused just as 999 is, though the system itself may know them.
  for (int handle : {0, 1, 2, 999}) {
    DosRegisters r;
    r.ah = DOS_READ;
    r.bx = std::uint16_t(handle);
    r.cx = sizeof buffer;
    r.buffer = buffer;
    DOS3Call(r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, DOS_ERROR_INVALID_HANDLE);
    EXPECT_EQ(r.systemError, EBADF);
    // The function is set again for the second call, while bx still holds the handle.
    r.ah = DOS_CLOSE;
    DOS3Call(r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, DOS_ERROR_INVALID_HANDLE);
  }
  // Descriptor 1 is still open, so the refused close never reached the system.
  EXPECT_NE(fcntl(1, F_GETFD), -1);
}

TEST_F(DosCall, OpenRefusesWhatIsNotAnOrdinaryFile) {
  fs::create_directory(folder_ / "folder.txt");
  ASSERT_EQ(mkfifo((folder_ / "fifo.txt").c_str(), 0600), 0);
  // Folders, pipes and devices give the same DOS error, and systemError tells the folder from the
  // other two. The path on drive D fails as a name, with no system error behind it.
  const struct {
    std::string path;
    std::uint16_t error;
    int systemError;
  } cases[] = {
      {dosPath(folder_ / "folder.txt"), DOS_ERROR_ACCESS_DENIED, EISDIR},
      {dosPath(folder_ / "fifo.txt"), DOS_ERROR_ACCESS_DENIED, ENOTSUP},  // and does not block
      {"C:\\dev\\null", DOS_ERROR_ACCESS_DENIED, ENOTSUP},
      {dosPath(folder_ / "missing.txt"), DOS_ERROR_NOT_FOUND, ENOENT},
      {"D:\\tonebell.txt", DOS_ERROR_INVALID_NAME, 0},
  };
  for (const auto& c : cases) {
    const DosRegisters r = call(DOS_OPEN, c.path);
    EXPECT_TRUE(r.carry) << c.path;
    EXPECT_EQ(r.ax, c.error) << c.path;
    EXPECT_EQ(r.systemError, c.systemError) << c.path;
  }
}

TEST_F(DosCall, OpenOnlyForReading) {
  writeFile(folder_ / "tonebell.txt", "do\n");
  // In DOS mode 1 opens for writing and mode 2 for both reading and writing; a plain open, with al
  // left alone, is for reading.
  for (int mode : {1, 2}) {
    DosRegisters r;
    r.ah = DOS_OPEN;
    r.al = std::uint8_t(mode);
    const std::string path = dosPath(folder_ / "tonebell.txt");
    r.path = path.c_str();
    DOS3Call(r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, DOS_ERROR_INVALID_ACCESS_MODE);
  }
  // Still the three bytes of "do\n": a refused open must not have emptied the file.
  EXPECT_EQ(fs::file_size(folder_ / "tonebell.txt"), 3u);
}

TEST_F(DosCall, OpenFailsOnAnUnreadableFile) {
  const fs::path file = folder_ / "tonebell.txt";
  writeFile(file, "do\n");
  fs::permissions(file, fs::perms::none);
  // mkdtemp lets only the owner in. Others need search permission here, or the child would be
  // stopped at the folder and the test would prove nothing about the file.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const std::string path = dosPath(file);

  // Root reads anything, so the open is tried again as nobody.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // The child reports by exit code alone: 0 for the expected error, 1 for another outcome, 2 if it
  // cannot give up root. _exit skips the test framework's shutdown and the fixture's clean-up,
  // which belong to the parent.
  if (child == 0) {
    // The group goes first, because once the user is no longer root the group cannot be changed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const DosRegisters r = call(DOS_OPEN, path);
    _exit(r.carry && r.ax == DOS_ERROR_ACCESS_DENIED && r.systemError == EACCES ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "running as root and cannot become nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DosCall, UnknownFunctionFails) {
  const DosRegisters r = call(0x99);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(r.ax, DOS_ERROR_INVALID_FUNCTION);
}

// Counted in a signal handler and read by the test afterwards, hence atomic.
std::atomic<int> signalsTaken{0};

TEST(DosRead, GoesOnWhenASignalInterrupts) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  struct sigaction action {};
  action.sa_handler = [](int) { ++signalsTaken; };
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the blocked read sees EINTR
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

  // Signals are aimed at this very thread, the one that blocks in the read; sent to the process,
  // they could be taken by the writer.
  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    // About 40 ms of signals come before any data, so the read is interrupted while the pipe is
    // still empty.
    for (int i = 0; i < 20; ++i) {
      pthread_kill(reader, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(write(pipeEnds[1], "do", 2), 2);
  });
  char buffer[8];
  // Returns once the two bytes arrive; it retries after an interruption but does not wait to fill
  // all eight.
  const ssize_t count = platform::readRetrying(pipeEnds[0], buffer, sizeof buffer);
  // The writer must be done before the old handler returns, since a late SIGUSR1 under the default
  // action would end the process.
  writer.join();
  sigaction(SIGUSR1, &previous, nullptr);
  close(pipeEnds[0]);
  close(pipeEnds[1]);

  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(buffer, 2), "do");
  // Without this the test could pass with no signal delivered at all.
  EXPECT_GT(signalsTaken.load(), 0);
}

}  // namespace
