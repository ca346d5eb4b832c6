#include "platform/midi/mapper/midi_mapper.h"

#include <memory>

#include "platform/midi/mapper/alsa_output.h"
#include "platform/midi/mapper/jack_output.h"
#include "platform/midi/mapper/quiet.h"
#include "platform/midi/mapper/synth_output.h"

namespace platform {
namespace {

class MidiMapper : public MidiDevice {
 public:
  bool open() override {
    silenceSoundLibraries();
    for (auto make : {makeAlsaOutput, makeJackOutput, makeSynthOutput}) {
      std::unique_ptr<MidiDevice> output = make();
      if (output->open()) {
        output_ = std::move(output);
        return true;
      }
    }
    return false;
  }

  bool setVolume(std::uint16_t left, std::uint16_t right) override { return output_->setVolume(left, right); }

  void send(const std::uint8_t* bytes, std::size_t count, std::uint64_t atMicros) override {
    output_->send(bytes, count, atMicros);
  }

  void close() override {
    output_->close();
    output_.reset();
  }

 private:
  std::unique_ptr<MidiDevice> output_;
};

}  // namespace

void useMidiMapper() {
  static MidiMapper mapper;
  useMidiDevice(&mapper);
}

}  // namespace platform
