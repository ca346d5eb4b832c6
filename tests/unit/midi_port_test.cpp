/*
 * Checks how MidiPort packs short messages and passes them to the platform's MIDI output, with a
 * recorder as the device and a clock moved by hand. MidiPort is called without an object, so
 * whether it is open is state that one test could leave to the next; the fixture installs a new
 * recorder and clock each time and removes them afterwards. The calls' results are not looked at:
 * what happened is read from the recorder.
 */
#include "player/midi_port.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/midi/midi_recorder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint64_t fakeNow = 0;
std::uint64_t fakeClock() { return fakeNow; }

class MidiPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::useMidiRecorder(recorder);
    platform::setClockSource(fakeClock);
    fakeNow = 0;
  }
  void TearDown() override {
    platform::setClockSource(nullptr);
    platform::useMidiDevice(nullptr);
  }

  platform::MidiRecorder recorder;
};

// Each field is cut to its low 8 bits before it is shifted, so an oversized or negative value
// cannot spill into its neighbour: 0x141 packs as 0x41, and -112 as 0x90.
TEST(MidiShortMessagePacking, StatusDataOneTimes256DataTwoTimes65536FromLow8Bits) {
  struct Case {
    MidiShortMessage message;
    DWORD packed;
  } const cases[] = {
      {{0xC0, 14, 0}, 0x00000EC0},
      {{0x90, 65, 127}, 0x007F4190},
      {{0x80, 65, 0}, 0x00004180},
      {{0x190, 0x141, 0x27F}, 0x007F4190},  // fields above 255
      {{-112, 65, 127}, 0x007F4190},         // 0x90 held as a signed 16-bit value
      {{0x7FFF, 0x7FFF, 0x7FFF}, 0x00FFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(packShortMessage(c.message), c.packed)
        << c.message.status << " " << c.message.data1 << " " << c.message.data2;
  }
}

TEST_F(MidiPortTest, OpensTheMapperAtFullVolume) {
  MidiPort::open();
  EXPECT_TRUE(recorder.isOpen());
  EXPECT_EQ(recorder.volume(), 0xFFFFFFFFu);
}

TEST_F(MidiPortTest, SendsTheStatusAndTheDataBytesItCallsFor) {
  struct Case {
    MidiShortMessage message;
    Bytes sent;
  } const cases[] = {
      {{0xC0, 14, 0}, {0xC0, 0x0E}},
      {{0x90, 65, 127}, {0x90, 0x41, 0x7F}},
      {{0x80, 65, 0}, {0x80, 0x41, 0x00}},
      {{0x190, 0x162, 0x17F}, {0x90, 0x62, 0x7F}},
      {{0xC0, 0x10E, 0x55}, {0xC0, 0x0E}},  // byte 2 of a program change is not sent
  };
  MidiPort::open();
  for (const Case& c : cases) MidiPort::send(c.message);
  // Stops the test on a wrong count, since the loop below indexes both lists together.
  ASSERT_EQ(recorder.messages().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(recorder.messages()[i].bytes, cases[i].sent) << i;
}

TEST_F(MidiPortTest, RecordsEachMessageAtItsClockTime) {
  MidiPort::open();
  fakeNow = 1000;
  MidiPort::send({0x90, 65, 127});
  // The recorder's times are whole milliseconds, rounded down: 166999 microseconds is 166, not
  // 167.
  fakeNow = 166999;
  MidiPort::send({0x80, 65, 0});
  ASSERT_EQ(recorder.messages().size(), 2u);
  EXPECT_EQ(recorder.messages()[0].time, 1u);
  EXPECT_EQ(recorder.messages()[1].time, 166u);
}

TEST_F(MidiPortTest, CloseEndsTheOutput) {
  MidiPort::open();
  MidiPort::send({0x90, 65, 127});
  MidiPort::close();
  // Sent after the close, so it must not be recorded; the single message is the earlier note-on.
  MidiPort::send({0x80, 65, 0});
  EXPECT_FALSE(recorder.isOpen());
  EXPECT_EQ(recorder.closes(), 1);
  EXPECT_EQ(recorder.messages().size(), 1u);
}

TEST_F(MidiPortTest, WithoutMidiEverythingIsQuietlyRefused) {
  recorder.failOpen(true);
  MidiPort::open();
  MidiPort::send({0xC0, 14, 0});
  MidiPort::send({0x90, 65, 127});
  MidiPort::close();
  // An open that failed is not counted, and the volume has no value because it was never set.
  EXPECT_EQ(recorder.opens(), 0);
  EXPECT_EQ(recorder.closes(), 0);
  EXPECT_FALSE(recorder.volume().has_value());
  EXPECT_TRUE(recorder.messages().empty());
}

}  // namespace
