#include "x_servers.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace x11test {
namespace {

// Generous limits that keep a test from hanging, not speed checks: each
// wait ends as soon as its condition holds.
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kStopTimeout = std::chrono::seconds(60);

bool rootHas(::Display* x, const char* property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, property, False), 0, 1, False,
                                        AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                     type != None;
  if (data) XFree(data);
  return found;
}

// openbox names itself on the root before it listens to clients; the
// client list comes at the end of its start.
bool windowManagerReady(const std::string& display) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  const bool ready = rootHas(x, "_NET_SUPPORTING_WM_CHECK") && rootHas(x, "_NET_CLIENT_LIST");
  XCloseDisplay(x);
  return ready;
}

}  // namespace

bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         int extraFd, const std::string& log) {
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Should the test die, its servers end as they do when stopped, and
    // remove their locks and sockets.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const int quiet = open("/dev/null", O_RDONLY);
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(quiet, 0);
    dup2(output, 1);
    dup2(output, 2);
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != extraFd) close(fd);
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return true;
}

bool ChildProcess::running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

bool ChildProcess::stop() {
  if (pid_ <= 0) return true;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!running()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::fprintf(stderr, "x_servers: pid %d still there %lld s after SIGTERM: SIGKILL\n", int(pid_),
               static_cast<long long>(kStopTimeout.count()));
  kill();
  return false;
}

void ChildProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool Xvfb::start(std::string& error) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    error = "no pipe";
    return false;
  }
  // -displayfd: the server takes a free number and writes it once it listens.
  const int writeEnd = fcntl(ends[1], F_DUPFD, 3);  // without close-on-exec
  close(ends[1]);
  // -noreset: the server would reset when its last client leaves, and drop
  // whoever connects meanwhile (the window manager, while we poll for it).
  const bool started = process_.start({"Xvfb", "-displayfd", std::to_string(writeEnd), "-screen", "0",
                                       "640x480x24", "-nolisten", "tcp", "-noreset"},
                                      {}, writeEnd);
  close(writeEnd);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (started && std::chrono::steady_clock::now() < deadline) {
    pollfd fd = {ends[0], POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char c = 0;
    if (read(ends[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ends[0]);
  if (number.empty()) {
    error = "Xvfb did not start";
    process_.kill();
    return false;
  }
  display_ = ":" + number;
  return true;
}

void Xvfb::kill() {
  process_.kill();
  removeLeftovers();
}

Xvfb::~Xvfb() {
  if (!process_.stop()) removeLeftovers();
}

// A killed Xvfb leaves its socket file (with -displayfd it takes no lock
// file): removed unless another server has since bound that name.
void Xvfb::removeLeftovers() {
  if (display_.empty()) return;
  const std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
  std::ifstream bound("/proc/net/unix");
  std::string line;
  while (std::getline(bound, line))
    if (line.size() > socket.size() && line.compare(line.size() - socket.size() - 1, std::string::npos, " " + socket) == 0)
      return;
  std::remove(socket.c_str());
}

bool Openbox::start(const std::string& display, std::string& error) {
  char folder[] = "/tmp/tonebell-openbox-XXXXXX";
  if (!mkdtemp(folder)) {
    error = "no temporary folder";
    return false;
  }
  home_ = folder;
  // A home of its own: no configuration or cache of the session leaks in.
  const std::string log = home_ + "/openbox.log";
  if (!process_.start({"openbox", "--sm-disable"},
                      {"DISPLAY=" + display, "HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/config",
                       "XDG_CACHE_HOME=" + home_ + "/cache", "XDG_DATA_HOME=" + home_ + "/data"},
                      -1, log)) {
    error = "openbox did not start";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (windowManagerReady(display)) return true;
    if (!process_.running()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  error = "openbox did not take the screen: " + run(display, "cat " + log);
  return false;
}

Openbox::~Openbox() {
  process_.stop();
  if (!home_.empty()) std::filesystem::remove_all(home_);
}

std::string run(const std::string& display, const std::string& command, int* status) {
  const std::string line = "DISPLAY=" + display + " " + command;
  FILE* pipe = popen(line.c_str(), "r");
  std::string out;
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  const int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

}  // namespace x11test
