#include "games/TickPacer.h"

#include <algorithm>

#include "bar/GameScreen.h"
#include "util/Timing.h"

namespace kiv::games {

namespace {
constexpr int64_t kLongestSleepMs = 250;
}

int64_t TickPacer::MsSinceOrigin() {
  return int64_t{util::HundredthsSince(origin_, screen_.Hundredths())} * 10;
}

void TickPacer::Start() {
  origin_ = screen_.Hundredths();
  due_ = 0;
}

void TickPacer::AwaitNext() {
  due_ += periodMs_;
  int64_t gone = MsSinceOrigin();
  if (gone > due_ + periodMs_) {
    Start();  // too far behind: this tick goes now, the next one a period later
    return;
  }
  while (gone < due_) {
    screen_.Sleep(static_cast<int>(std::min(due_ - gone, kLongestSleepMs)));
    gone = MsSinceOrigin();
  }
}

}  // namespace kiv::games
