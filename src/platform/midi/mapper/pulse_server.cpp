/*
 * Runs a main loop of its own on the calling thread: once the context is ready its server is asked
 * for its name, and the reply or a failure ends the loop.
 */
#include "platform/midi/mapper/pulse_server.h"

#include <pulse/pulseaudio.h>

namespace platform {
namespace {

// Lives on pulseServerKind's stack; over with an empty kind means no server named itself.
struct Asked {
  bool over = false;
  std::optional<std::string> kind;
};

void serverInfo(pa_context*, const pa_server_info* info, void* self) {
  auto* asked = static_cast<Asked*>(self);
  if (info && info->server_name) asked->kind = pulseKindOf(info->server_name);
  asked->over = true;
}

void contextChanged(pa_context* context, void* self) {
  auto* asked = static_cast<Asked*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      // Without an operation no reply will come, so over is set here or the loop would wait on.
      if (pa_operation* operation = pa_context_get_server_info(context, serverInfo, asked))
        pa_operation_unref(operation);
      else
        asked->over = true;
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: asked->over = true; break;
    default: break;
  }
}

}  // namespace

// pipewire-pulse names itself "PulseAudio (on PipeWire 0.3.65)".
std::string pulseKindOf(const char* serverName) {
  // A null name counts as plain PulseAudio; "PulseAudio (on PipeWire 0.3.65)" contains "PipeWire"
  // and gives the other.
  const bool pipewire = serverName && std::string(serverName).find("PipeWire") != std::string::npos;
  return pipewire ? "PipeWire's PulseAudio" : "PulseAudio";
}

std::optional<std::string> pulseServerKind() {
  Asked asked;
  pa_mainloop* loop = pa_mainloop_new();
  if (!loop) return std::nullopt;
  pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Tonebell");
  if (context) {
    pa_context_set_state_callback(context, contextChanged, &asked);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) asked.over = true;
    while (!asked.over && pa_mainloop_iterate(loop, 1, nullptr) >= 0) {
    }
    // Disconnecting terminates the context, which would otherwise call contextChanged again.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
  pa_mainloop_free(loop);
  return asked.kind;
}

}  // namespace platform
