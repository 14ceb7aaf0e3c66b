#pragma once
// The bar's day: every tick charges the seconds since the previous tick
// against the player's seconds left, keeps the time box current, and closes
// the bar when the day's time is used up.
#include <cstdint>

#include "platform/Clock.h"

namespace kiv::term {
class Output;
}

namespace kiv::bar {

class BarScreen;
class BarWriter;

class BarClock {
 public:
  BarClock(platform::Clock& clock, term::Output& output, BarWriter& writer, BarScreen& screen)
      : clock_(clock), output_(output), writer_(writer), screen_(screen) {}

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
  platform::Clock& clock_;
  term::Output& output_;
  BarWriter& writer_;
  BarScreen& screen_;
  platform::TimeOfDay lastTick_{};

};

}  // namespace kiv::bar
