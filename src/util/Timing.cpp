#include "util/Timing.h"

#include <algorithm>

#include "util/Text.h"

namespace kiv::util {

namespace {
// Longest single sleep: short enough that a clock step (a new day, a changed
// system time) is noticed soon, long enough to cost no processor time.
constexpr int32_t kStepHundredths = 25;
}  // namespace

int32_t HundredthsNow(platform::Clock& clock) { return clock.Now().Hundredths(); }

int32_t HundredthsSince(int32_t from, int32_t to) {
  int32_t d = to - from;
  return d < 0 ? d + kHundredthsPerDay : d;
}

int32_t Wait(platform::Clock& clock, int32_t hundredths) {
  int32_t now = HundredthsNow(clock);
  if (hundredths <= 0) return now;
  // Adding up the hundredths gone by, rather than comparing with a target
  // time of day, keeps a pause across midnight as long as any other.
  int64_t gone = 0;
  while (gone <= hundredths) {
    int64_t step = std::min<int64_t>(hundredths + int64_t{1} - gone, kStepHundredths);
    clock.Sleep(static_cast<int>(step * 10));
    int32_t last = now;
    now = HundredthsNow(clock);
    gone += HundredthsSince(last, now);
  }
  return now;
}

std::string TimeStamp(platform::Clock& clock) {
  platform::TimeOfDay t = clock.Now();
  platform::Date d = clock.Today();
  // The usual clock: noon is 12 PM and midnight 12 AM, where taking 12 off
  // only hours above 12 would show half past noon as 12:30 AM.
  int hour = t.hour % 12;
  if (hour == 0) hour = 12;
  const char* half = t.hour >= 12 ? "PM" : "AM";
  return "`9" + Decimal(hour) + "`%:`9" + TwoDigits(t.minute) + " " + half + " ON " + "`9" +
         TwoDigits(d.month) + "`%-`9" + TwoDigits(d.day) + " ";
}

}  // namespace kiv::util
