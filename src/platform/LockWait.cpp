#include "platform/LockWait.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/DosFiles.h"

namespace kiv::platform {
namespace {

// Interrupts the blocked fcntl at the deadline; the handler does nothing,
// and it is set without SA_RESTART so the wait returns EINTR.
int DeadlineSignal() { return SIGRTMIN + 2; }
constexpr long kRepeatNs = 5'000'000;  // again, should the first fire before the wait began

void OnDeadline(int) {}

int64_t MonotonicMs() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

// A timer that signals this thread only (the I/O thread never sees it).
class DeadlineTimer {
 public:
  explicit DeadlineTimer(int ms) {
    struct sigaction sa {};
    sa.sa_handler = OnDeadline;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(DeadlineSignal(), &sa, nullptr);
    struct sigevent ev {};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = DeadlineSignal();
    ev._sigev_un._tid = ::gettid();
    if (::timer_create(CLOCK_MONOTONIC, &ev, &timer_) != 0) return;
    armed_ = true;
    struct itimerspec when {};
    when.it_value = {ms / 1000, (ms % 1000) * 1000000L};
    when.it_interval = {0, kRepeatNs};
    ::timer_settime(timer_, 0, &when, nullptr);
  }
  ~DeadlineTimer() {
    if (armed_) ::timer_delete(timer_);
  }
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;
  bool Armed() const { return armed_; }

 private:
  timer_t timer_{};
  bool armed_ = false;
};

int TryLock(int fd, int cmd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, cmd, &fl) == 0) return 0;
  return errno;
}

}  // namespace

int WaitForWholeLock(int fd, int ms) {
  const int64_t deadline = MonotonicMs() + ms;
  DeadlineTimer timer(ms);
  if (!timer.Armed()) return doserr::kAccessDenied;  // never wait without an end
  for (;;) {
    const int err = TryLock(fd, F_OFD_SETLKW);
    if (err == 0) return doserr::kOk;
    if (err != EINTR) return err == EAGAIN || err == EACCES || err == EDEADLK ? doserr::kAccessDenied : doserr::kOk;
    if (MonotonicMs() >= deadline) return TryLock(fd, F_OFD_SETLK) == 0 ? doserr::kOk : doserr::kAccessDenied;
  }
}

}  // namespace kiv::platform
