#pragma once
// Paces a real-time game on the clock: tick n is due n periods after the
// start, so the time the drawing and the line take is not added to every
// tick. A game that falls more than a tick behind (a stalled line, a busy
// machine) starts counting afresh instead of racing to catch up.
#include <cstdint>

namespace kiv::platform {
class Clock;
}

namespace kiv::games {

class TickPacer {
 public:
  TickPacer(platform::Clock& clock, int periodMs) : clock_(clock), periodMs_(periodMs) {}

  void Start();
  // Sleeps until the next tick is due.
  void AwaitNext();

 private:
  int64_t MsSinceOrigin();

  platform::Clock& clock_;
  int periodMs_;
  int32_t origin_ = 0;  // hundredths of the day
  int64_t due_ = 0;     // ms after the origin
};

}  // namespace kiv::games
