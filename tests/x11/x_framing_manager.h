#pragma once
// The plainest window manager: it frames each window it is asked to map
// (a border of its own on three sides, a caption strip on top) and tells
// nothing of the frame but the frame itself: no _NET_FRAME_EXTENTS, no
// answer to _NET_REQUEST_FRAME_EXTENTS. It runs on a thread of its own, on
// a connection of its own, from construction to destruction.

#include <atomic>
#include <string>
#include <thread>

namespace x11test {

class FramingManager {
 public:
  static constexpr int kSide = 4;
  static constexpr int kCaption = 20;

  // Returns once it has taken the screen; running() says whether it did.
  explicit FramingManager(const std::string& display);
  ~FramingManager();
  FramingManager(const FramingManager&) = delete;
  FramingManager& operator=(const FramingManager&) = delete;

  bool running() const { return running_; }

 private:
  void run();

  void* x_ = nullptr;
  std::atomic<bool> stop_{false};
  bool running_ = false;
  std::thread thread_;
};

}  // namespace x11test
