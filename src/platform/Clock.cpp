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

namespace {

int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && leap) return 29;
  return days[(month - 1 + 12) % 12];
}

// The calendar's next day: a test that runs across the end of a month or
// year must see the date the bar's day change would see.
void NextDay(Date& d) {
  d.dayOfWeek = (d.dayOfWeek + 1) % 7;
  if (++d.day <= DaysInMonth(d.year, d.month)) return;
  d.day = 1;
  if (++d.month <= 12) return;
  d.month = 1;
  ++d.year;
}

}  // namespace

void ManualClock::Advance(int ms) {
  if (ms <= 0) return;
  waited_ += ms;
  int total = subMs_ + ms;
  subMs_ = total % 10;
  int64_t h = now_.Hundredths() + total / 10;
  constexpr int64_t kDay = 8640000;
  while (h >= kDay) {
    h -= kDay;
    NextDay(date_);
  }
  now_ = TimeOfDay::FromHundredths(static_cast<int32_t>(h));
}

}  // namespace kiv::platform
