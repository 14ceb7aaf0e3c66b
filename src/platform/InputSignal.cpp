#include "platform/InputSignal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "platform/Signals.h"

namespace kiv::platform {

// The event counter is ours alone, so it may be non-blocking: draining it
// must never stall the loop.
InputSignal::InputSignal() : eventFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

InputSignal::~InputSignal() {
  HangupWatch::Forget(this);
  if (eventFd_ >= 0) ::close(eventFd_);
}

// Only write(2): safe from any thread and from a signal handler.
void InputSignal::Notify() {
  const uint64_t one = 1;
  ssize_t r = ::write(eventFd_, &one, sizeof one);
  (void)r;  // a full counter already means "wake up"
}

void InputSignal::Wait(int ms) {
  std::vector<pollfd> fds;
  fds.push_back({eventFd_, POLLIN, 0});
  for (int fd : watched_) fds.push_back({fd, POLLIN, 0});
  int n = ::poll(fds.data(), fds.size(), std::max(ms, 0));
  if (n <= 0) return;  // time-out, or a signal, which notifies anyway
  if (fds[0].revents & POLLIN) {
    uint64_t count;
    ssize_t r = ::read(eventFd_, &count, sizeof count);
    (void)r;
  }
  // A descriptor that hung up without data would wake every wait at once;
  // it cannot bring input any more, so it is no longer watched.
  for (size_t i = 1; i < fds.size(); ++i) {
    const short bad = POLLHUP | POLLERR | POLLNVAL;
    if ((fds[i].revents & bad) && !(fds[i].revents & POLLIN)) Unwatch(fds[i].fd);
  }
}

void InputSignal::Watch(int fd) {
  if (fd >= 0 && std::find(watched_.begin(), watched_.end(), fd) == watched_.end())
    watched_.push_back(fd);
}

void InputSignal::Unwatch(int fd) {
  watched_.erase(std::remove(watched_.begin(), watched_.end(), fd), watched_.end());
}

}  // namespace kiv::platform
