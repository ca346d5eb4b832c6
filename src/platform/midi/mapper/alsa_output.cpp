#include "platform/midi/mapper/alsa_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <RtMidi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/midi/mapper/destination.h"
#include "platform/midi/mapper/quiet.h"

namespace platform {
namespace {

const char* const clientName = "Tonebell";

// RtMidi would print and throw when the kernel has no sequencer.
bool sequencerPresent() {
  const int fd = ::open("/dev/snd/seq", O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool alsaCompiledIn() {
  std::vector<RtMidi::Api> apis;
  RtMidi::getCompiledApi(apis);
  return std::find(apis.begin(), apis.end(), RtMidi::LINUX_ALSA) != apis.end();
}

void ignoreError(RtMidiError::Type, const std::string&, void*) {}

class AlsaOutput : public MidiDevice {
 public:
  bool open() override {
    if (!sequencerPresent() || !alsaCompiledIn()) return false;
    try {
      QuietCerr quiet;
      out_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, clientName);
      out_->setErrorCallback(ignoreError, nullptr);
      std::vector<std::string> ports;
      for (unsigned i = 0, n = out_->getPortCount(); i < n; ++i) ports.push_back(out_->getPortName(i));
      const auto chosen = firstDestination(ports, clientName);
      if (chosen) out_->openPort(unsigned(*chosen), clientName);
      if (!out_->isPortOpen()) out_.reset();
    } catch (const RtMidiError&) {
      out_.reset();
    }
    return out_ != nullptr;
  }

  bool setVolume(std::uint16_t, std::uint16_t) override { return false; }

  // RtMidi hands each event straight to the sequencer and drains its output.
  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t) override {
    if (out_) out_->sendMessage(bytes, count);
  }

  void close() override { out_.reset(); }

 private:
  std::unique_ptr<RtMidiOut> out_;
};

}  // namespace

std::unique_ptr<MidiDevice> makeAlsaOutput() { return std::make_unique<AlsaOutput>(); }

}  // namespace platform
