// PIPEWIRE_PROPS as our JACK client's node gets it: ours, then the user's,
// which PipeWire reads later and so lets win.
#include "platform/midi/mapper/pipewire_props.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

const std::string ours =
    "{ node.always-process = false application.name = Tonebell application.icon-name = tonebell "
    "node.description = Tonebell ";

TEST(PipewireProps, OursThenTheUsers) {
  struct Case {
    const char* user;
    std::string props;
  };
  const std::vector<Case> cases = {
      {nullptr, ours + " }"},
      {"", ours + " }"},
      {"{ media.role = Music }", ours + " media.role = Music  }"},
      {"media.role=Music", ours + "media.role=Music }"},
      // Later than ours: the user's node.always-process wins.
      {"{ node.always-process = true }", ours + " node.always-process = true  }"},
      {"  {\"media.role\": \"Game\", \"node.latency\": \"256/48000\"}\n",
       ours + "\"media.role\": \"Game\", \"node.latency\": \"256/48000\" }"},
      {"{ a = { b = 1 } }", ours + " a = { b = 1 }  }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user ? c.user : "(unset)");
    EXPECT_EQ(pipewireProps(c.user), c.props);
  }
}

}  // namespace
}  // namespace platform
