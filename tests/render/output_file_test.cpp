// The rendered file is written beside its name and takes it only when whole;
// only a regular file under that name is replaced, and a failure leaves the
// folder as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "render/output_file.h"
#include "render/render_folder.h"

namespace {

namespace fs = std::filesystem;
using render_test::RenderFolder;

// Renders small cards and drives OutputFile directly to check what becomes of the name being
// written: a finished file takes it, and otherwise it stays as it was with no stray file beside
// it. The direct tests go through open, write and commit in that order, or drop the object before
// commit. Results are judged from outside, by exit status, stderr text, file contents and modes,
// and the folder's list of names. The umask, the file size limit and signal handling belong to the
// whole process, so a test that changes them restores them or works in a forked child.
const std::string kCard = "do re mi\n";

// The message is a part of the expected stderr text and is looked for only when status is not 0; a
// successful row must print nothing at all.
struct Case {
  const char* name;
  void (*prepare)(const RenderFolder& folder);  // puts something at "out.mid", or not
  int status;
  std::string message;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case cases[] = {
    {"Absent", [](const RenderFolder&) {}, 0, ""},
    {"RegularFile", [](const RenderFolder& f) { f.write("out.mid", "old"); }, 0, ""},
    {"SymbolicLink",
     [](const RenderFolder& f) {
       // The link's target gets known contents, so the test can tell whether the render wrote
       // through the link.
       f.write("kept", "old");
       fs::create_symlink("kept", f.at("out.mid"));
     },
     Render::kOutputFailed, "out.mid\" is a symbolic link; it is left as it is"},
    {"DanglingLink", [](const RenderFolder& f) { fs::create_symlink("nowhere", f.at("out.mid")); },
     Render::kOutputFailed, "is a symbolic link"},
    {"Folder", [](const RenderFolder& f) { fs::create_directory(f.at("out.mid")); }, Render::kOutputFailed,
     "out.mid\" is a folder"},
    {"Fifo", [](const RenderFolder& f) { mkfifo(f.at("out.mid").c_str(), 0600); }, Render::kOutputFailed,
     "out.mid\" is not a regular file"},
};

class OutputTargetTest : public testing::TestWithParam<Case> {};

TEST_P(OutputTargetTest, OnlyARegularFileIsReplaced) {
  const Case& c = GetParam();
  RenderFolder folder;
  folder.write("card", kCard);
  c.prepare(folder);
  std::vector<std::string> before = folder.names();
  // symlink_status looks at the link itself. A plain status would follow it, and would report the
  // dangling link as not found.
  const fs::file_status was = fs::symlink_status(folder.at("out.mid"));
  const auto outcome = folder.render(Render::Format::Midi, folder.at("out.mid"), folder.at("card"));
  EXPECT_EQ(outcome.status, c.status);
  if (c.status == 0) {
    EXPECT_EQ(outcome.stderrText, "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.at("out.mid"))));
    EXPECT_EQ(folder.read("out.mid").compare(0, 4, "MThd"), 0);
    // The render adds out.mid in the Absent row, while in the RegularFile row it is listed
    // already. Sorting brings the two equal names together so that unique can drop one.
    before.push_back("out.mid");
    std::sort(before.begin(), before.end());
    before.erase(std::unique(before.begin(), before.end()), before.end());
  } else {
    EXPECT_NE(outcome.stderrText.find(c.message), std::string::npos) << outcome.stderrText;
    EXPECT_EQ(fs::symlink_status(folder.at("out.mid")).type(), was.type());
    // Only the SymbolicLink row makes this file.
    if (fs::exists(folder.at("kept"))) {
      EXPECT_EQ(folder.read("kept"), "old");
    }
  }
  EXPECT_EQ(folder.names(), before) << "no temporary is left";
}

INSTANTIATE_TEST_SUITE_P(Target, OutputTargetTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(OutputFile, AFolderThatIsNotThereIsOneLine) {
  RenderFolder folder;
  folder.write("card", kCard);
  const auto outcome = folder.render(Render::Format::Wav, folder.at("none/out.wav"), folder.at("card"));
  EXPECT_EQ(outcome.status, Render::kOutputFailed);
  EXPECT_NE(outcome.stderrText.find("cannot write \"" + folder.at("none/out.wav") + "\": No such file or directory"),
            std::string::npos)
      << outcome.stderrText;
}

// A write that fails halfway, as on a full disk: here the file size limit.
TEST(OutputFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  RenderFolder folder;
  folder.write("card", std::string(200, 'a') + "\n");
  folder.write("out.wav", "old");
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // The signal's default action would end the test program; with it ignored, the write past the
  // limit fails with an error that the render can report.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. A process without privileges may raise that again up to the
  // hard limit, but could not raise a lowered hard limit. The 200 notes last 33 s, so their 16-bit
  // samples run well past 100,000 bytes and the failure comes partway through.
  small.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &small);
  const auto outcome = folder.render(Render::Format::Wav, folder.at("out.wav"), folder.at("card"));
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(outcome.status, Render::kOutputFailed);
  EXPECT_NE(outcome.stderrText.find("cannot write \"" + folder.at("out.wav") + "\": File too large"), std::string::npos)
      << outcome.stderrText;
  EXPECT_EQ(folder.read("out.wav"), "old");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"card", "out.wav"}));
}

// The same with the limit's signal as it comes, in a child of its own: the
// render ignores it, and fails with its one line.
TEST(OutputFile, AFileSizeLimitIsAWriteError) {
  RenderFolder folder;
  folder.write("card", std::string(200, 'a') + "\n");
  folder.write("out.wav", "old");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A child inherits ignored signals, so the default is set explicitly; otherwise the render's
    // own handling would not be put to the test. The limit set next dies with the child and needs
    // no restoring.
    signal(SIGXFSZ, SIG_DFL);
    rlimit small{};
    getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 10240;
    setrlimit(RLIMIT_FSIZE, &small);
    dup2(pipeFds[1], 2);
    // _exit skips destructors and exit handlers, so the child's copies of the folder and the test
    // framework do no cleanup while the parent still needs the folder.
    _exit(Render::run(Render::Format::Wav, folder.at("out.wav"), folder.at("card")));
  }
  // The parent's copy of the write end has to be closed, or the read loop below would never see
  // the end of the pipe. Reading comes before waitpid so that the child cannot block on a full
  // pipe.
  close(pipeFds[1]);
  std::string said;
  char chunk[256];
  for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) said.append(chunk, std::size_t(n));
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by SIGXFSZ has no exit status, so this is checked before WEXITSTATUS is used.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), Render::kOutputFailed);
  EXPECT_EQ(said, "tonebell: cannot write \"" + folder.at("out.wav") + "\": File too large\n");
  EXPECT_EQ(folder.read("out.wav"), "old");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"card", "out.wav"}));
}

TEST(OutputFile, NotCommittedLeavesNothing) {
  RenderFolder folder;
  {
    // The inner block destroys the file without a commit, and the folder is looked at only after
    // that.
    OutputFile file;
    ASSERT_TRUE(file.open(folder.at("out")));
    ASSERT_TRUE(file.write("half", 4));
    EXPECT_LE(folder.names().size(), 1u) << "the temporary has no name, or one beside";
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

TEST(OutputFile, TheNewFileGetsTheUsualMode) {
  RenderFolder folder;
  const mode_t saved = umask(022);
  OutputFile file;
  ASSERT_TRUE(file.open(folder.at("out")));
  ASSERT_TRUE(file.write("x", 1));
  ASSERT_TRUE(file.commit());
  umask(saved);
  struct stat status {};
  ASSERT_EQ(stat(folder.at("out").c_str(), &status), 0);
  // The usual mode is 0666 less the umask: with 022 that leaves 0644.
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// A file replaced keeps who may read it, whatever the umask says; never the
// set-user-ID, set-group-ID or sticky bit, which would make a program of
// MIDI data run as its owner.
TEST(OutputFile, AReplacedFileKeepsItsPermissions) {
  struct Modes {
    mode_t before;
    mode_t after;
  };
  // The lower nine bits are kept and the upper three dropped, so 04755 becomes 0755. The row 07777
  // also shows that the umask of 002 is not applied, since it would turn 0777 into 0775. The row
  // 0444 replaces a file that its owner may not write to.
  for (const Modes c : {Modes{0600, 0600}, Modes{0640, 0640}, Modes{0755, 0755}, Modes{0444, 0444},
                        Modes{04755, 0755}, Modes{02750, 0750}, Modes{01644, 0644}, Modes{07777, 0777}}) {
    const mode_t mode = c.before;
    RenderFolder folder;
    folder.write("out", "old");
    ASSERT_EQ(chmod(folder.at("out").c_str(), mode), 0);
    const mode_t saved = umask(002);
    OutputFile file;
    ASSERT_TRUE(file.open(folder.at("out"))) << file.error();
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_TRUE(file.commit()) << file.error();
    umask(saved);
    struct stat status {};
    ASSERT_EQ(stat(folder.at("out").c_str(), &status), 0);
    // The mask covers the three special bits as well, so one carried over would show here.
    EXPECT_EQ(status.st_mode & 07777, c.after) << std::oct << mode;
    EXPECT_EQ(status.st_uid, getuid());
    EXPECT_EQ(folder.read("out"), "new");
  }
}

}  // namespace
