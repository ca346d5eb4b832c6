// Where PipeWire's socket is looked for, as its own clients look for it:
// a wrong folder would say PipeWire runs where it does not, or miss it.
#include "platform/midi/mapper/pipewire_jack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(PipewireJack, SocketAsPipewiresClientsFindIt) {
  struct Case {
    const char* remote;
    const char* runtimeDir;
    const char* xdgRuntimeDir;
    std::string socket;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, "/run/user/1000", "/run/user/1000/pipewire-0"},
      {"", "", "/run/user/1000", "/run/user/1000/pipewire-0"},
      {nullptr, "/tmp/pw", "/run/user/1000", "/tmp/pw/pipewire-0"},
      {"pipewire-1", nullptr, "/run/user/1000", "/run/user/1000/pipewire-1"},
      {"/srv/pw/socket", "/tmp/pw", "/run/user/1000", "/srv/pw/socket"},
      // No folder to look in: no socket, rather than one in the current folder.
      {nullptr, nullptr, nullptr, ""},
      {"pipewire-0", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.remote ? c.remote : "(unset)") + " " + (c.runtimeDir ? c.runtimeDir : "(unset)") + " " +
                 (c.xdgRuntimeDir ? c.xdgRuntimeDir : "(unset)"));
    EXPECT_EQ(pipewireSocket(c.remote, c.runtimeDir, c.xdgRuntimeDir), c.socket);
  }
}

}  // namespace
}  // namespace platform
