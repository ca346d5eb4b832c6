/*
 * Checks the midiOut calls, the unpacking of short messages into wire bytes, and what runs when
 * the process ends. Calls go through the platform layer to whichever device is installed, here a
 * recorder or a device that keeps time stamps, and the tests read back what reached it. The
 * installed device, the clock source, the exit handler, the end hooks and the kept exit status
 * outlive a single test, so the tests undo or use up what they set. Ends of the process are caught
 * by an exit handler that throws, which brings control back to the test.
 */
#include "platform/midi/midi_out.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/midi/midi_device.h"
#include "platform/midi/midi_recorder.h"
#include "platform/midi/short_message.h"
#include "platform/process.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MidiShortMessageBytes, StatusDecidesHowManyDataBytesFollow) {
  struct Case {
    DWORD message;
    Bytes sent;  // empty: refused
  } const cases[] = {
      {0x00004180, {0x80, 0x41, 0x00}},  // note-off
      {0x007F4190, {0x90, 0x41, 0x7F}},  // note-on
      {0x00104AA3, {0xA3, 0x4A, 0x10}},  // key pressure
      {0x000007B0, {0xB0, 0x07, 0x00}},  // controller
      {0x55000EC0, {0xC0, 0x0E}},        // program change: bytes 2 and 3 stay home
      {0x003FD5, {0xD5, 0x3F}},          // channel pressure
      {0x004000E0, {0xE0, 0x00, 0x40}},  // pitch bend
      {0x000010F1, {0xF1, 0x10}},        // time code quarter frame
      {0x000102F2, {0xF2, 0x02, 0x01}},  // song position
      {0x000003F3, {0xF3, 0x03}},        // song select
      {0x0000F8, {0xF8}},                // clock
      {0x0000FF, {0xFF}},                // reset
      {0x00007F41, {}},                  // running status
      {0x000000F0, {}},                  // system exclusive
      {0x000000F7, {}},
      {0x007FC190, {}},  // a data byte that would read as a status
      {0x00804190, {}},
      {0x0000C0C0, {}},
  };
  for (const Case& c : cases) {
    const platform::ShortMessageBytes wire = platform::unpackShortMessage(c.message);
    // Only the first count bytes belong to the message, so the rest of the array is left out. A
    // refused message has a count of 0 and so equals the empty list.
    EXPECT_EQ(Bytes(wire.bytes.begin(), wire.bytes.begin() + long(wire.count)), c.sent) << std::hex << c.message;
  }
}

class MidiOutTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::useMidiRecorder(recorder); }
  // The recorder dies with the fixture right after this, so the platform must not keep pointing at
  // it.
  void TearDown() override { platform::useMidiDevice(nullptr); }

  platform::MidiRecorder recorder;
};

TEST_F(MidiOutTest, OpensOnlyTheMapperWithoutCallback) {
  // A refused row differs from the accepted last one in a single argument, so its error can come
  // from that argument alone. 0xFFFF must not pass for MIDI_MAPPER.
  struct Case {
    UINT device;
    DWORD callback, instance, flags;
    MMRESULT result;
  } const cases[] = {
      {0, 0, 0, CALLBACK_NULL, MMSYSERR_BADDEVICEID},
      {0xFFFF, 0, 0, CALLBACK_NULL, MMSYSERR_BADDEVICEID},
      {MIDI_MAPPER, 0, 0, 0x30000, MMSYSERR_INVALFLAG},
      {MIDI_MAPPER, 0x1234, 0, CALLBACK_NULL, MMSYSERR_INVALPARAM},
      {MIDI_MAPPER, 0, 0, CALLBACK_NULL, MMSYSERR_NOERROR},
  };
  for (const Case& c : cases) {
    // Starts non-null so that a refused open has to write null itself; a handle left untouched
    // would fail the check below.
    HMIDIOUT handle = reinterpret_cast<HMIDIOUT>(1);
    EXPECT_EQ(midiOutOpen(&handle, c.device, c.callback, c.instance, c.flags), c.result) << c.device;
    EXPECT_EQ(handle != nullptr, c.result == MMSYSERR_NOERROR);
    midiOutClose(handle);
  }
  // The refusals must be decided before the device is reached, so only the accepted row counts as
  // an open.
  EXPECT_EQ(recorder.opens(), 1);
}

TEST_F(MidiOutTest, OneOutputAtATime) {
  HMIDIOUT first = nullptr, second = nullptr;
  ASSERT_EQ(midiOutOpen(&first, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutOpen(&second, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(midiOutClose(first), MMSYSERR_NOERROR);
  // Closing the first output frees the single place, so the same call that gave MMSYSERR_ALLOCATED
  // now succeeds.
  EXPECT_EQ(midiOutOpen(&second, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutClose(second), MMSYSERR_NOERROR);
}

TEST_F(MidiOutTest, CallsOnNoOpenOutputAreRefused) {
  HMIDIOUT handle = nullptr;
  ASSERT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  ASSERT_EQ(midiOutClose(handle), MMSYSERR_NOERROR);
  // midiOutClose takes the handle by value, so the variable still holds the old value: one pass
  // tries a handle that was once good, the other a null one.
  for (HMIDIOUT stale : {handle, HMIDIOUT{}}) {
    EXPECT_EQ(midiOutSetVolume(stale, 0xFFFFFFFF), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutShortMsg(stale, 0x007F4190), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(stale), MMSYSERR_INVALHANDLE);
  }
  EXPECT_TRUE(recorder.messages().empty());
  // The one close is the good one above; the two refused closes must not reach the device.
  EXPECT_EQ(recorder.closes(), 1);
}

// Two ways to have no driver: a device that fails to open, then no device installed at all.
TEST_F(MidiOutTest, AFailedOpenLeavesNoHandle) {
  recorder.failOpen(true);
  HMIDIOUT handle = reinterpret_cast<HMIDIOUT>(1);
  EXPECT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
  EXPECT_EQ(handle, nullptr);
  platform::useMidiDevice(nullptr);
  EXPECT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
}

TEST_F(MidiOutTest, VolumeGoesToTheDeviceLeftLowRightHigh) {
  HMIDIOUT handle = nullptr;
  ASSERT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  // The halves differ so that a swap would show: 0xFFFF on the left and 0x8000 on the right would
  // come back as 0xFFFF8000.
  EXPECT_EQ(midiOutSetVolume(handle, 0x8000FFFF), MMSYSERR_NOERROR);
  EXPECT_EQ(recorder.volume(), 0x8000FFFFu);
  midiOutClose(handle);
}

TEST_F(MidiOutTest, ARefusedMessageSendsNothing) {
  HMIDIOUT handle = nullptr;
  ASSERT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  // The handle is good here, so the error speaks of the message: 0x41 is no status byte, and 0xF0
  // starts a message of no fixed length.
  EXPECT_EQ(midiOutShortMsg(handle, 0x00007F41), MMSYSERR_INVALPARAM);
  EXPECT_EQ(midiOutShortMsg(handle, 0x000000F0), MMSYSERR_INVALPARAM);
  EXPECT_TRUE(recorder.messages().empty());
  midiOutClose(handle);
}

TEST_F(MidiOutTest, InstallingADeviceForgetsAnOutputLeftOpen) {
  HMIDIOUT handle = nullptr;
  ASSERT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  platform::MidiRecorder next;
  platform::useMidiRecorder(next);
  // The first output was never closed, so this would give MMSYSERR_ALLOCATED if installing a
  // device did not clear it. The handle is overwritten, and the close below is for the new output.
  EXPECT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(next.opens(), 1);
  midiOutClose(handle);
}

std::uint64_t fakeNow = 0;
std::uint64_t fakeClock() { return fakeNow; }

// Keeps just the time each message is due, in microseconds. It must accept open, or midiOutOpen
// would give no handle to send with.
class StampDevice : public platform::MidiDevice {
 public:
  bool open() override { return true; }
  bool setVolume(std::uint16_t, std::uint16_t) override { return false; }
  void send(const std::uint8_t*, std::size_t, std::uint64_t atMicros) override { stamps.push_back(atMicros); }
  void close() override {}
  std::vector<std::uint64_t> stamps;
};

// A message is due at the millisecond the program reads, held or running,
// so the pause that follows a note sent between milliseconds keeps its length.
TEST(MidiOutStamp, AMessageIsDueAtTheMillisecondTheProgramReads) {
  // Times are in microseconds: 1'000'999 drops to 1'000'000, the start of its millisecond. The
  // last row is 5'000'000'000 ms, which a 32-bit count would wrap to 705'032'704.
  struct Case {
    const char* name;
    std::uint64_t now;
    std::optional<std::uint64_t> heldAt;
    std::uint64_t due;
  } const cases[] = {
      {"running, on a millisecond", 1'000'000, std::nullopt, 1'000'000},
      {"running, between milliseconds", 1'000'999, std::nullopt, 1'000'000},
      {"held at a deadline, woken late", 1'165'700, 1'165'000, 1'165'000},
      {"past the hold's bound: the running clock", 1'565'700, 1'165'000, 1'565'000},
      {"past 2^32 milliseconds", 5'000'000'000'250, std::nullopt, 5'000'000'000'000},
  };
  StampDevice device;
  platform::useMidiDevice(&device);
  platform::setClockSource(fakeClock);
  HMIDIOUT handle = nullptr;
  ASSERT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  for (const Case& c : cases) {
    // Ends the hold of the row before, which would otherwise carry over into a running row.
    platform::releaseClock();
    if (c.heldAt) {
      // The hold is taken while the clock reads the held moment; the clock then moves on, by 700
      // microseconds in the third row and 400'700 in the fourth.
      fakeNow = *c.heldAt;
      platform::holdClockAt(*c.heldAt);
    }
    fakeNow = c.now;
    device.stamps.clear();
    midiOutShortMsg(handle, 0x007F4190);
    EXPECT_EQ(device.stamps, std::vector<std::uint64_t>{c.due}) << c.name;
  }
  midiOutClose(handle);
  platform::setClockSource(nullptr);
  platform::useMidiDevice(nullptr);
}

struct Ended {
  int status;
};
// An exit handler must not return, and throwing meets that while unwinding out of exitProcess with
// the status.
[[noreturn]] void throwEnded(int status) { throw Ended{status}; }

// However the process ends, an output still open is closed first, once;
// one closed before is not closed again.
TEST_F(MidiOutTest, TheEndOfTheProcessClosesAnOutputStillOpen) {
  platform::setExitHandler(throwEnded);
  for (const bool closedBefore : {false, true}) {
    // Clears the counts, so the single close expected below belongs to this pass: made by the end
    // of the process in the first, by the test itself in the second.
    recorder.reset();
    HMIDIOUT handle = nullptr;
    ASSERT_EQ(midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    if (closedBefore) midiOutClose(handle);
    try {
      platform::exitProcess(0);
    } catch (const Ended&) {
    }
    EXPECT_EQ(recorder.closes(), 1) << closedBefore;
    EXPECT_EQ(midiOutClose(handle), MMSYSERR_INVALHANDLE) << closedBefore;
  }
  platform::setExitHandler(nullptr);
}

// Shared by the hook tests, which clear it before they use it. The hook writes down the number its
// owner points to, so the list shows both which hooks ran and their order.
std::vector<int> hooksRun;
void noteHook(void* owner) { hooksRun.push_back(*static_cast<int*>(owner)); }
int ownerOne = 1, ownerTwo = 2, ownerThree = 3;

// The owners' hooks run last in, first out, once each; a hook removed, or
// registered twice, changes only what it says.
TEST(ProcessEnd, HooksRunLastInFirstOutOnce) {
  platform::setExitHandler(throwEnded);
  struct Case {
    const char* name;
    std::vector<int*> added;
    std::vector<int*> removed;
    std::vector<int> expected;
  };
  // In the row added twice, {2, 1} tells the outcomes apart: moving the hook to the end would give
  // {1, 2}, and keeping both copies {1, 2, 1}.
  const Case cases[] = {
      {"none", {}, {}, {}},
      {"three", {&ownerOne, &ownerTwo, &ownerThree}, {}, {3, 2, 1}},
      {"one added twice keeps its place", {&ownerOne, &ownerTwo, &ownerOne}, {}, {2, 1}},
      {"the middle one removed", {&ownerOne, &ownerTwo, &ownerThree}, {&ownerTwo}, {3, 1}},
      {"removed twice", {&ownerOne, &ownerTwo}, {&ownerOne, &ownerOne}, {2}},
  };
  for (const Case& c : cases) {
    hooksRun.clear();
    for (int* owner : c.added) platform::addEndHook(noteHook, owner);
    for (int* owner : c.removed) platform::removeEndHook(noteHook, owner);
    // The second end must find no hooks left; one that stayed registered would put its number in
    // the list again.
    for (int end = 0; end < 2; ++end) {
      try {
        platform::exitProcess(0);
      } catch (const Ended&) {
      }
    }
    EXPECT_EQ(hooksRun, c.expected) << c.name;
  }
  platform::setExitHandler(nullptr);
}

// An end that a hook itself causes runs the hooks left, never itself again.
TEST(ProcessEnd, AnEndInsideAHookRunsTheRestOnce) {
  platform::setExitHandler(throwEnded);
  hooksRun.clear();
  platform::addEndHook(noteHook, &ownerOne);
  // Runs second, after ownerThree. Its nested end runs ownerOne and then throws Ended{3} through
  // the outer end, so the outer status 0 is never reported. Were this hook still registered while
  // running, it would call itself without end.
  platform::addEndHook([](void*) { platform::exitProcess(3); }, nullptr);
  platform::addEndHook(noteHook, &ownerThree);
  int status = -1;
  try {
    platform::exitProcess(0);
  } catch (const Ended& ended) {
    status = ended.status;
  }
  EXPECT_EQ(status, 3);
  EXPECT_EQ(hooksRun, (std::vector<int>{3, 1}));
  platform::setExitHandler(nullptr);
}

TEST(ProcessEnd, AnUnaskedEndKeepsTheStatusKeptThenForgetsIt) {
  platform::setExitHandler(throwEnded);
  // Gives back the status the end reports; -1, which no check expects, would mean that the call
  // returned.
  auto endUnasked = [](int usual) {
    try {
      platform::exitProcessUnasked(usual);
    } catch (const Ended& ended) {
      return ended.status;
    }
    return -1;
  };
  EXPECT_EQ(endUnasked(1), 1);
  // The kept 62 replaces the usual 1 for one end only, so the next gives its own 0.
  platform::keepExitStatus(62);
  EXPECT_EQ(endUnasked(1), 62);
  EXPECT_EQ(endUnasked(0), 0) << "the next run of the program starts afresh";
  platform::setExitHandler(nullptr);
}

// An end by a signal runs the hooks as any end does, and ends as the signal
// would: 128 and its number, whatever status was kept.
TEST(ProcessEnd, AnEndByASignalRunsTheHooksAndEndsByIt) {
  platform::setExitHandler(throwEnded);
  hooksRun.clear();
  platform::addEndHook(noteHook, &ownerOne);
  platform::addEndHook(noteHook, &ownerTwo);
  platform::keepExitStatus(62);
  int status = -1;
  try {
    platform::exitProcessBySignal(SIGTERM);
  } catch (const Ended& ended) {
    status = ended.status;
  }
  // SIGTERM is 15, so the status is 143, and neither the kept 62 nor a plain 15.
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(hooksRun, (std::vector<int>{2, 1}));
  // No hooks are left by now; this second end only asks whether 62 is still kept. The status held
  // 143 before, so 1 can come from this end alone.
  try {
    platform::exitProcessUnasked(1);
  } catch (const Ended& ended) {
    status = ended.status;
  }
  EXPECT_EQ(status, 1) << "the kept status went with that end";
  platform::setExitHandler(nullptr);
}

}  // namespace
