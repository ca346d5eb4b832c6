// --list-outputs: what the mapper could send the notes to, as --output
// takes it, found by clients of our own opened for a moment.

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/midi/mapper/alsa_audio_output.h"
#include "platform/midi/mapper/alsa_output.h"
#include "platform/midi/mapper/jack_output.h"
#include "platform/midi/mapper/midi_mapper.h"
#include "platform/midi/mapper/output_memory.h"
#include "platform/midi/mapper/pipewire_jack.h"
#include "platform/midi/mapper/pulse_server.h"
#include "platform/midi/mapper/quiet.h"
#include "platform/midi/mapper/synth.h"
#include "platform/midi/mapper/synth_sound.h"
#include "platform/midi/mapper/worker.h"
#include "platform/process_limits.h"

namespace platform {
namespace {

// Shared with the threads that ask the servers, which a stalled server may
// keep beyond the bound.
struct Found {
  std::mutex mutex;
  std::condition_variable changed;
  // Reaches 3 once the sequencer, JACK and PulseAudio have each been reported on or given up; a
  // worker raises it under mutex together with the results it stands for.
  int answers = 0;
  std::vector<SequencerPort> sequencer;
  int ownClient = -1;
  bool sequencerRefused = false;
  bool jackRuns = false;
  std::optional<std::string> jackHint;  // where a JACK that this libjack misses is
  std::vector<std::string> jack;
  std::optional<std::string> pulse;
  bool audioDevice = false;  // ALSA's default device opens
};

void askSequencer(const std::shared_ptr<Found>& found) {
  AlsaOutput alsa(nullptr, nullptr);
  std::vector<SequencerPort> ports;
  if (alsa.open()) ports = alsa.ports();
  // Locked only once the sequencer has answered: a stalled one must not keep the mutex from
  // listMidiOutputs, which needs it at the bound.
  std::lock_guard lock(found->mutex);
  found->sequencer = std::move(ports);
  found->ownClient = alsa.client();
  found->sequencerRefused = alsa.refused();
  ++found->answers;
  found->changed.notify_all();
}

void askJack(const std::shared_ptr<Found>& found) {
  JackOutput jack(nullptr, nullptr);
  std::vector<std::string> ports;
  const bool runs = jack.open();
  if (runs) ports = jack.midiInputs();
  jack.close();
  // Looked for only when no server runs, so a hint that is set also means that jackRuns is false.
  std::optional<std::string> hint = runs ? std::nullopt : pipewireJackHint();
  std::lock_guard lock(found->mutex);
  found->jackRuns = runs;
  found->jackHint = std::move(hint);
  found->jack = std::move(ports);
  ++found->answers;
  found->changed.notify_all();
}

void askPulse(const std::shared_ptr<Found>& found) {
  std::optional<std::string> kind = pulseServerKind();
  // Without PulseAudio the synthesizer may play on ALSA's device.
  const bool device = !kind && AlsaAudioOutput::deviceAnswers();
  // With a PulseAudio server found, device stays false untested; synthServer reads pulse first, so
  // that false is not printed.
  std::lock_guard lock(found->mutex);
  found->pulse = std::move(kind);
  found->audioDevice = device;
  ++found->answers;
  found->changed.notify_all();
}

// As the mapper chooses: PulseAudio (or PipeWire's), then JACK, then ALSA.
std::string synthServer(const Found& found) {
  if (found.pulse) return "through " + *found.pulse;
  if (found.jackRuns) return "through JACK";
  return found.audioDevice ? "through ALSA" : "silently: no audio device or server answers";
}

// A server there is no thread to ask is counted as answered, with
// nothing: its destinations are missing. false then, with the errno.
template <class Ask>
bool ask(const std::shared_ptr<Found>& found, Ask asking, int& error) {
  // The lambda holds its own shared_ptr, so Found outlives listMidiOutputs when a worker is still
  // blocked at the bound; detached, since a join would wait for that worker.
  if (auto worker = startWorker([found, asking] { asking(found); }, error)) {
    worker->detach();
    return true;
  }
  // Workers started before may be counting now, hence the lock; no notify, as the thread that will
  // wait is this one and checks the count first.
  std::lock_guard lock(found->mutex);
  ++found->answers;
  return false;
}

// alsa:128:0, ten characters, is padded to 24; a longer destination is printed whole and pushes
// its description to the right.
void line(std::FILE* to, bool picked, const std::string& destination, const std::string& what) {
  std::fprintf(to, "%c %-24s %s\n", picked ? '*' : ' ', destination.c_str(), what.c_str());
}

}  // namespace

void listMidiOutputs(std::FILE* to, std::chrono::milliseconds bound) {
  silenceSoundLibraries();
  auto found = std::make_shared<Found>();
  const std::uint64_t room = memoryRoom();
  // 112 MiB for the ports, 72 for the audio context and five thread stacks: four for the ports,
  // one for the context.
  const std::uint64_t need = askingMemory();
  int error = 0;
  int unasked = 0;
  if (room < need) {
    std::fprintf(stderr, "tonebell: not enough memory to ask the sound servers (%s); their destinations are missing\n",
                 memoryShortfall(room, need).c_str());
    // No worker exists yet, so no lock is needed; 3 lets the wait below pass at once, without a
    // second line about a server not answering.
    found->answers = 3;
  } else {
    for (auto asking : {askSequencer, askJack, askPulse}) unasked += !ask(found, asking, error);
  }
  if (const auto nameError = JackOutput::serverNameError())
    std::fprintf(stderr, "tonebell: %s; its destinations are missing\n", nameError->c_str());
  if (unasked > 0)
    std::fprintf(stderr, "tonebell: cannot start a thread to ask the sound servers (%s); their destinations are missing\n",
                 std::strerror(error));
  // Held to the end, so a late worker cannot change the results while they are printed; declared
  // after found, it unlocks before this reference goes.
  std::unique_lock lock(found->mutex);
  if (!found->changed.wait_for(lock, bound, [&] { return found->answers == 3; }))
    std::fputs("tonebell: a sound server did not answer; its destinations are missing\n", stderr);
  if (found->jackHint) std::fprintf(stderr, "tonebell: no JACK server runs%s\n", found->jackHint->c_str());
  if (found->sequencerRefused)
    std::fprintf(stderr, "tonebell: no access to the ALSA sequencer (/dev/snd/seq): %s; its destinations are missing\n",
                 AlsaOutput::refusal);

  // An index into sequencer, or empty; an empty one equals no i, so no port is starred.
  const auto automatic = automaticDestination(found->sequencer, found->ownClient);
  for (std::size_t i = 0; i < found->sequencer.size(); ++i) {
    const SequencerPort& port = found->sequencer[i];
    if (!takesNotes(port) || port.client == found->ownClient) continue;
    line(to, automatic == i, "alsa:" + std::to_string(port.client) + ":" + std::to_string(port.port),
         "'" + port.clientName + "':'" + port.portName + "'");
  }
  for (const std::string& port : found->jack) line(to, false, "jack:" + port, "JACK MIDI input");
  const std::string font = firstSoundFont();
  // Without an automatic port, synth is starred if a SoundFont was found; with no font it is not
  // listed and none takes the star.
  if (!font.empty())
    line(to, !automatic, "synth", "the built-in synthesizer, " + font + ", " + synthServer(*found));
  line(to, !automatic && font.empty(), "none", "nowhere: plays silently");
}

}  // namespace platform
