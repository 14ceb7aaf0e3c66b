#pragma once
// Wakes a waiting main loop when input may be there: the I/O thread of the
// caller's line and the console host notify it; SystemClock::WaitForInput
// blocks on it. Also watches extra descriptors (the local terminal).
#include <atomic>
#include <vector>

namespace kiv::platform {

class InputSignal {
 public:
  InputSignal();
  ~InputSignal();
  InputSignal(const InputSignal&) = delete;
  InputSignal& operator=(const InputSignal&) = delete;

  void Notify();                 // from any thread, also from a signal handler
  void Wait(int ms);             // returns on a notify, readable watched fd, or time-out
  // Add a descriptor whose readability wakes Wait (from the waiting thread).
  // One that hangs up without data is dropped, so it cannot make Wait spin.
  void Watch(int fd);
  void Unwatch(int fd);

 private:
  int eventFd_ = -1;
  std::vector<int> watched_;
};

}  // namespace kiv::platform
