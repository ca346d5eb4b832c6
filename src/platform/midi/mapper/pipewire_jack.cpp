#include "platform/midi/mapper/pipewire_jack.h"

#include <jack/jack.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool given(const char* value) { return value && *value; }

// A socket that takes a connection, or whose queue of them is full, has a
// server behind it; one that refuses, or no file, has none.
bool answers(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
  close(fd);
  return connected;
}

// PipeWire's libjack names itself "3.0.0.0 (using PipeWire 0.3.65)".
bool onPipewiresLibjack() {
  const char* version = jack_get_version_string();
  return version && std::strstr(version, "PipeWire");
}

}  // namespace

std::string pipewireSocket(const char* remote, const char* runtimeDir, const char* xdgRuntimeDir) {
  const std::string name = given(remote) ? remote : "pipewire-0";
  if (name.starts_with('/')) return name;
  const char* folder = given(runtimeDir) ? runtimeDir : xdgRuntimeDir;
  return given(folder) ? std::string(folder) + "/" + name : "";
}

std::optional<std::string> pipewireJackHint() {
  if (onPipewiresLibjack() || !answers(pipewireSocket(std::getenv("PIPEWIRE_REMOTE"), std::getenv("PIPEWIRE_RUNTIME_DIR"),
                                                      std::getenv("XDG_RUNTIME_DIR"))))
    return std::nullopt;
  return ", but PipeWire does: `pw-jack tonebell` reaches its JACK";
}

}  // namespace platform
