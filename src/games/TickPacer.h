#pragma once
// Paces a real-time game on its screen's clock: tick n is due n periods after the
// start, so the time the drawing and the line take is not added to every
// tick. A game that falls more than a tick behind (a stalled line, a busy
// machine) starts counting afresh instead of racing to catch up.
#include <cstdint>

namespace kiv::bar {
class GameScreen;
}

namespace kiv::games {

class TickPacer {
 public:
  TickPacer(bar::GameScreen& screen, int periodMs) : screen_(screen), periodMs_(periodMs) {}

  void Start();
  // Sleeps until the next tick is due.
  void AwaitNext();

 private:
  int64_t MsSinceOrigin();

  bar::GameScreen& screen_;
  int periodMs_;
  int32_t origin_ = 0;  // hundredths of the day
  int64_t due_ = 0;     // ms after the origin
};

}  // namespace kiv::games
