#include "bar/BarClock.h"

#include "bar/BarScreen.h"
#include "bar/BarWriter.h"
#include "platform/ExitChain.h"
#include "term/Input.h"
#include "term/Output.h"
#include "util/Text.h"

namespace kiv::bar {

void BarClock::Restart() { lastTick_ = clock_.Now(); }

int32_t BarClock::Step(const platform::TimeOfDay& last, const platform::TimeOfDay& now) {
  const term::ElapsedTime e = term::Elapsed(now, last);
  return e.minutes * 60 + e.seconds;
}

void BarClock::Tick(int32_t& secondsLeft) {
  platform::TimeOfDay now = clock_.Now();
  int32_t step = Step(lastTick_, now);
  lastTick_ = now;
  if (step > secondsLeft || secondsLeft <= 0) Close(secondsLeft);
  secondsLeft -= step;
  // The box is sent only when its text changes, so an idle caller's line
  // stays quiet between the seconds.
  if (step != 0) screen_.DrawTimeBox(secondsLeft);
}

void BarClock::Close(int32_t& secondsLeft) {
  secondsLeft = 0;
  output_.MoveCursor(52, 3);
  writer_.Write("`900`8:`900");
  output_.MoveCursor(15, 22);
  writer_.Write(util::Centre("`%Closing Time!", 47));
  clock_.Sleep(1000);
  platform::Halt(0);
}

}  // namespace kiv::bar
