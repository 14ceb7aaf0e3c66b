#include <time.h>

#include <cerrno>

#include "platform/Clock.h"
#include "platform/InputSignal.h"

namespace kiv::platform {
namespace {

struct LocalNow {
  struct tm tm {};
  long nsec = 0;
};

LocalNow ReadLocal() {
  LocalNow n;
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  ::localtime_r(&ts.tv_sec, &n.tm);
  n.nsec = ts.tv_nsec;
  return n;
}

}  // namespace

TimeOfDay SystemClock::Now() {
  LocalNow n = ReadLocal();
  // A leap second reads as 59 so the time of day stays in range.
  return TimeOfDay{n.tm.tm_hour, n.tm.tm_min, n.tm.tm_sec > 59 ? 59 : n.tm.tm_sec,
                   static_cast<int>(n.nsec / 10000000)};
}

Date SystemClock::Today() {
  LocalNow n = ReadLocal();
  return Date{n.tm.tm_year + 1900, n.tm.tm_mon + 1, n.tm.tm_mday, n.tm.tm_wday};
}

void SystemClock::Sleep(int ms) {
  BeforeWait();
  if (ms <= 0) return;
  struct timespec left {ms / 1000, (ms % 1000) * 1000000L};
  // A signal (a hang-up) cuts no pause short; the carrier test after it sees it.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void SystemClock::WaitForInput(int ms) {
  BeforeWait();
  if (signal_)
    signal_->Wait(ms);
  else
    Sleep(ms);
}

bool SystemClock::WaitOn(const std::function<bool(int ms)>& attempt, int ms) {
  BeforeWait();
  return attempt(ms);
}

}  // namespace kiv::platform
