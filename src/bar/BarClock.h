#pragma once
// The bar's day: every tick charges the seconds since the previous tick
// against the player's seconds left, keeps the time box current, and closes
// the bar when the day's time is used up.
#include <cstdint>

#include "platform/Clock.h"

namespace kiv {
struct Kit;
}

namespace kiv::bar {

class BarScreen;
class BarWriter;

class BarClock {
 public:
  BarClock(Kit& kit, BarWriter& writer, BarScreen& screen) : kit_(kit), writer_(writer), screen_(screen) {}

  // Makes now the last tick (start-up, and the return from the statistics).
  void Restart();
  // One tick against secondsLeft; ends the program at closing time.
  void Tick(int32_t& secondsLeft);
  // The seconds between two readings: whole hours are not charged, and an
  // hour smaller than the last one counts as the next day.
  static int32_t Step(const platform::TimeOfDay& last, const platform::TimeOfDay& now);
  // Announces closing time and ends the visit.
  [[noreturn]] void Close(int32_t& secondsLeft);


 private:
  Kit& kit_;
  BarWriter& writer_;
  BarScreen& screen_;
  platform::TimeOfDay lastTick_{};

};

}  // namespace kiv::bar
