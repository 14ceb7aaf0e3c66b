#include "term/Input.h"

namespace kiv::term {

ElapsedTime Elapsed(const platform::TimeOfDay& now, const platform::TimeOfDay& start) {
  int nowHour = now.hour;
  if (nowHour < start.hour) nowHour += 24;  // the visit crossed midnight
  int seconds = ((nowHour - start.hour) * 60 + (now.minute - start.minute)) * 60 +
                (now.second - start.second);
  // A clock set back within the same hour is no time at all, not a day.
  if (seconds < 0) seconds = 0;
  return ElapsedTime{seconds / 3600, seconds / 60 % 60, seconds % 60};
}

int16_t Input::MinutesLeft() {
  const ElapsedTime e = Elapsed(pf_.clock.Now(), startTime_);
  return static_cast<int16_t>(timeLimit_ - (e.hours * 60 + e.minutes));
}

}  // namespace kiv::term
