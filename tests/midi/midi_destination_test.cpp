// Which ALSA sequencer port the mapper connects to by itself, on port lists
// as real systems show them (aconnect -l), with the types and capabilities
// their programs and drivers give them; and the port a user names.

#include "platform/midi/mapper/destination.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

namespace {

using platform::SequencerPort;

constexpr int ours = 129;

constexpr unsigned R = SND_SEQ_PORT_CAP_READ, W = SND_SEQ_PORT_CAP_WRITE, SR = SND_SEQ_PORT_CAP_SUBS_READ,
                   SW = SND_SEQ_PORT_CAP_SUBS_WRITE, DUPLEX = SND_SEQ_PORT_CAP_DUPLEX;
constexpr unsigned GENERIC = SND_SEQ_PORT_TYPE_MIDI_GENERIC, HARDWARE = SND_SEQ_PORT_TYPE_HARDWARE,
                   SOFTWARE = SND_SEQ_PORT_TYPE_SOFTWARE, PORT = SND_SEQ_PORT_TYPE_PORT,
                   APPLICATION = SND_SEQ_PORT_TYPE_APPLICATION;

const SequencerPort timer{0, 0, "System", "Timer", 0, R | W | SR | SW};
const SequencerPort announce{0, 1, "System", "Announce", 0, R | SR};
// The kernel's snd-seq-dummy.
const SequencerPort midiThrough{14, 0, "Midi Through", "Midi Through Port-0", GENERIC | SOFTWARE | PORT,
                                R | W | SR | SW | DUPLEX};
// PipeWire's ALSA bridge: its ports take no subscription of others.
const SequencerPort pipeWireSystem{128, 0, "PipeWire-System", "input", GENERIC, W | R};
const SequencerPort pipeWireEvents{130, 0, "PipeWire-RT-Event", "input", GENERIC, W | R};
// Our own client, as the mapper makes it.
const SequencerPort tonebell{ours, 0, "Tonebell", "Tonebell", GENERIC | SOFTWARE | APPLICATION, R | SR | W};
// FluidSynth 2.3 (fluidsynth -a pulseaudio -m alsa_seq), as its library sets it.
const SequencerPort fluidSynth{131, 0, "FLUID Synth (4321)", "Synth input port (4321:0)",
                               SND_SEQ_PORT_TYPE_MIDI_GM | SND_SEQ_PORT_TYPE_SYNTHESIZER | APPLICATION | GENERIC,
                               W | SW};
// TiMidity++ 2.14 (timidity -iA) declares plain MIDI only, like an interface.
const SequencerPort timidity0{128, 0, "TiMidity", "TiMidity port 0", GENERIC, W | SW};
const SequencerPort timidity1{128, 1, "TiMidity", "TiMidity port 1", GENERIC, W | SW};
// The kernel's USB MIDI driver for a class-compliant keyboard or interface.
const SequencerPort usbKeyboard{24, 0, "Keystation 49", "Keystation 49 MIDI 1", GENERIC | HARDWARE | PORT,
                                R | W | SR | SW | DUPLEX};
const SequencerPort interfaceA{20, 0, "UM-ONE", "UM-ONE MIDI 1", GENERIC | HARDWARE, R | W | SR | SW | DUPLEX};
const SequencerPort interfaceB{20, 1, "UM-ONE", "UM-ONE MIDI 2", GENERIC | HARDWARE, R | W | SR | SW | DUPLEX};
// A sound card's wavetable synthesizer (snd-emu10k1's emux ports).
const SequencerPort wavetable{17, 0, "Emu10k1 WaveTable", "Emu10k1 Port 0",
                              GENERIC | SND_SEQ_PORT_TYPE_MIDI_GM | SND_SEQ_PORT_TYPE_MIDI_GS |
                                  SND_SEQ_PORT_TYPE_MIDI_XG | HARDWARE | SND_SEQ_PORT_TYPE_SYNTHESIZER,
                              W | SW};

std::string addressOf(const std::vector<SequencerPort>& ports, std::optional<std::size_t> chosen) {
  if (!chosen) return "none";
  return std::to_string(ports[*chosen].client) + ":" + std::to_string(ports[*chosen].port);
}

TEST(MidiDestination, AutomaticallyOnlyAPortThatMakesSound) {
  struct Case {
    const char* system;
    std::vector<SequencerPort> ports;
    const char* picked;
  };
  const Case cases[] = {
      {"a PipeWire desktop", {timer, announce, midiThrough, pipeWireSystem, tonebell, pipeWireEvents}, "none"},
      {"FluidSynth on it", {timer, announce, midiThrough, pipeWireSystem, tonebell, pipeWireEvents, fluidSynth},
       "131:0"},
      {"TiMidity, plain MIDI by its type", {timer, announce, midiThrough, timidity0, timidity1, tonebell}, "none"},
      {"TiMidity and FluidSynth", {timer, announce, midiThrough, timidity0, timidity1, tonebell, fluidSynth},
       "131:0"},
      {"a USB keyboard", {timer, announce, midiThrough, usbKeyboard, tonebell}, "none"},
      {"an interface with nothing behind it", {timer, announce, midiThrough, interfaceA, interfaceB, tonebell},
       "none"},
      {"a sound card's wavetable after a keyboard", {timer, announce, midiThrough, usbKeyboard, wavetable, tonebell},
       "17:0"},
      {"nothing but Midi Through", {timer, announce, midiThrough, tonebell}, "none"},
      {"no sequencer clients at all", {}, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(addressOf(c.ports, platform::automaticDestination(c.ports, ours)), c.picked) << c.system;
  }
}

TEST(MidiDestination, NeverOurOwnNorOneThatRefusesSubscribers) {
  SequencerPort ownSynth = fluidSynth;
  ownSynth.client = ours;
  SequencerPort unexported = fluidSynth;
  unexported.capability |= SND_SEQ_PORT_CAP_NO_EXPORT;
  SequencerPort directOnly = fluidSynth;
  directOnly.capability = W;
  SequencerPort bridged = fluidSynth;
  bridged.clientName = "PipeWire-RT-Event";
  for (const SequencerPort& port : {ownSynth, unexported, directOnly, bridged}) {
    EXPECT_EQ(platform::automaticDestination({port}, ours), std::nullopt) << port.clientName;
  }
}

TEST(MidiDestination, ANamedPortByNumberNameOrPrefix) {
  const std::vector<SequencerPort> ports{timer, announce, midiThrough, timidity0, timidity1, tonebell, fluidSynth};
  struct Case {
    const char* client;
    const char* port;
    const char* found;
  };
  const Case cases[] = {
      {"128", "1", "128:1"},
      {"TiMidity", "TiMidity port 1", "128:1"},
      {"TiMidity", "", "128:0"},  // its first port that takes notes
      {"FLUID Synth (4321)", "Synth input port (4321:0)", "131:0"},
      {"131", "", "131:0"},
      {"Midi Through", "0", "14:0"},  // the user may choose what auto never does
      {"TiM", "", "128:0"},           // a name's beginning, as aconnect takes it
      {"FLUID", "0", "131:0"},
      {"Midi", "", "14:0"},           // the first client whose name begins so
      {"timidity", "", "none"},       // names keep their case
      {"TiMidity port 1", "", "none"},  // a port's name is no client's
      {"Tone", "", "none"},           // nor our own
      {"TiMidity", "7", "none"},
      {"0", "1", "none"},             // the announce port takes no notes
      {"Tonebell", "", "none"},       // not to ourselves
      {"129", "0", "none"},
      {"999999999", "0", "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(addressOf(ports, platform::namedDestination(ports, c.client, c.port, ours)), c.found)
        << c.client << ":" << c.port;
  }
}

}  // namespace
