#include "platform/Clock.h"

namespace kiv::platform {

TimeOfDay TimeOfDay::FromHundredths(int32_t h) {
  TimeOfDay t;
  t.hundredth = h % 100;
  h /= 100;
  t.second = h % 60;
  h /= 60;
  t.minute = h % 60;
  t.hour = (h / 60) % 24;
  return t;
}

void ManualClock::Advance(int ms) {
  if (ms <= 0) return;
  waited_ += ms;
  int total = subMs_ + ms;
  subMs_ = total % 10;
  int64_t h = now_.Hundredths() + total / 10;
  constexpr int64_t kDay = 8640000;
  while (h >= kDay) {
    h -= kDay;
    date_.day += 1;  // good enough for tests: no month arithmetic needed
    date_.dayOfWeek = (date_.dayOfWeek + 1) % 7;
  }
  now_ = TimeOfDay::FromHundredths(static_cast<int32_t>(h));
}

}  // namespace kiv::platform
