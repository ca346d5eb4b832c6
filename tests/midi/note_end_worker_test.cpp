// The built-in synthesizer's worker ends a note whose note-off the
// program's thread holds up, and drops that note-off when it comes; notes
// whose note-offs come in time are left alone. Real time: a bound only
// tells a hang, and an end is never early.
#include "platform/midi/mapper/note_end_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace platform {
namespace {

struct Heard {
  std::string bytes;
  std::uint64_t at;
};

struct Output {
  std::mutex mutex;
  std::vector<Heard> heard;

  static void play(void* self, const std::uint8_t* bytes, std::size_t count) {
    auto* output = static_cast<Output*>(self);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02x %02x %02x", bytes[0], count > 1 ? bytes[1] : 0, count > 2 ? bytes[2] : 0);
    std::lock_guard lock(output->mutex);
    output->heard.push_back({hex, runningClockMicros()});
  }

  std::vector<Heard> now() {
    std::lock_guard lock(mutex);
    return heard;
  }

  // Until count messages were heard, 10 s at most.
  std::vector<Heard> awaitCount(std::size_t count) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (now().size() < count && std::chrono::steady_clock::now() < bound)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return now();
  }
};

std::vector<std::string> bytesOf(const std::vector<Heard>& heard) {
  std::vector<std::string> bytes;
  for (const Heard& h : heard) bytes.push_back(h.bytes);
  return bytes;
}

TEST(NoteEndWorker, EndsANoteWhoseNoteOffIsHeldUp) {
  Output output;
  NoteEndWorker worker(Output::play, &output);
  std::thread thread([&] { worker.run(); });
  const std::uint8_t on[] = {0x90, 0x66, 0x7F}, off[] = {0x80, 0x66, 0x00};
  const std::uint8_t program[] = {0xC0, 0x0E};

  worker.play(program, sizeof program);
  worker.play(on, sizeof on);
  const std::vector<Heard> ended = output.awaitCount(3);
  ASSERT_EQ(bytesOf(ended), (std::vector<std::string>{"c0 0e 00", "90 66 7f", "80 66 00"}));
  EXPECT_GE(ended[2].at - ended[1].at, std::uint64_t(kLongestNoteMicros)) << "ended by the worker, never early";

  worker.play(off, sizeof off);  // the held-up note-off, after the end
  worker.play(on, sizeof on);
  worker.play(off, sizeof off);  // in time
  std::this_thread::sleep_for(std::chrono::microseconds(kLongestNoteMicros + 100'000));
  EXPECT_EQ(bytesOf(output.now()),
            (std::vector<std::string>{"c0 0e 00", "90 66 7f", "80 66 00", "90 66 7f", "80 66 00"}));

  worker.stop();
  thread.join();
}

TEST(NoteEndWorker, StopsBeforeItRuns) {
  Output output;
  NoteEndWorker worker(Output::play, &output);
  worker.stop();
  worker.run();
  EXPECT_TRUE(output.now().empty());
}

}  // namespace
}  // namespace platform
