#pragma once
// The clock the games, the fight and the characters pause on. Before a
// pause the caller's bytes go out and the sysop's screen is shown as it
// stands, so a shot's flight is seen on both screens; the pause sleeps in
// short steps with the carrier test after each, so a caller who hangs up
// mid-pause ends the visit through the carrier-loss path at once, as in a
// key wait, instead of after the pause and whatever follows it.
#include "platform/Clock.h"
#include "platform/Platform.h"

namespace kiv::term {

class Input;
class Output;

class PauseClock final : public platform::Clock {
 public:
  // The longest sleep between two carrier tests.
  static constexpr int kStepMs = 100;

  PauseClock(const platform::Platform& pf, Output& output, Input& input)
      : pf_(pf), output_(output), input_(input) {}
  platform::TimeOfDay Now() override { return pf_.clock.Now(); }
  platform::Date Today() override { return pf_.clock.Today(); }
  void Sleep(int ms) override;
  void WaitForInput(int ms) override;

 private:
  platform::Platform pf_;
  Output& output_;
  Input& input_;
};

}  // namespace kiv::term
