#pragma once
// Private X servers for the tests: an Xvfb on a display number it picks
// itself, openbox on it, and the command-line tools run against it. Every
// child dies with the test, even when the test crashes.

#include <sys/types.h>

#include <string>
#include <vector>

namespace x11test {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { stop(); }

  // extraFd stays open in the child; environment entries are NAME=value;
  // the child's output goes to log, or nowhere.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             int extraFd = -1, const std::string& log = "/dev/null");
  // SIGTERM and the end waited for, 60 s at most; SIGKILL only then. False
  // when it took SIGKILL.
  bool stop();
  void kill();  // SIGKILL and reap
  bool running();

 private:
  pid_t pid_ = -1;
};

class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb();
  // 640x480, 24 bits; display() is ":N" once started.
  bool start(std::string& error);
  // SIGKILL, as a test does to lose its screen; its lock and socket go.
  void kill();
  const std::string& display() const { return display_; }

 private:
  void removeLeftovers();

  ChildProcess process_;
  std::string display_;
};

class Openbox {
 public:
  // Returns when the window manager has taken the screen.
  bool start(const std::string& display, std::string& error);
  ~Openbox();

 private:
  ChildProcess process_;
  std::string home_;
};

// Runs a shell command with DISPLAY set; gives its standard output.
std::string run(const std::string& display, const std::string& command, int* status = nullptr);

}  // namespace x11test
