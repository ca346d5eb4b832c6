#include "platform/midi/mapper/output_memory.h"

#include "platform/midi/mapper/synth_sound.h"
#include "platform/process_limits.h"

namespace platform {
namespace {

constexpr std::uint64_t mebibyte = 1024 * 1024;
// 93 MiB measured: the JACK server's shared memory and libjack's metadata
// database; the sequencer client takes little.
constexpr std::uint64_t portsOwn = 112 * mebibyte;
// The ALSA and JACK workers, and libjack's two threads.
constexpr int portThreads = 4;
// 261 MiB measured: PulseAudio maps four memory pools of 64 MiB, ours and
// the server's, whether it plays or not.
constexpr std::uint64_t audioServerOwn = 288 * mebibyte;
// The synthesizer's workers (its audio, its note ends) and the audio server's thread.
constexpr int synthThreads = 3;
// A PulseAudio context alone maps its own pool.
constexpr std::uint64_t audioContextOwn = 72 * mebibyte;

}  // namespace

std::uint64_t portsMemory() { return portsOwn + portThreads * threadStackBytes(); }

std::uint64_t synthOutputMemory(const std::string& soundFont) {
  return synthMemory(soundFont) + audioServerOwn + synthThreads * threadStackBytes();
}

std::uint64_t askingMemory() { return portsMemory() + audioContextOwn + threadStackBytes(); }

}  // namespace platform
