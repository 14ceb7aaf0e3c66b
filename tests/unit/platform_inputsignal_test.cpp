#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/InputSignal.h"
#include "platform/Signals.h"

using namespace kiv::platform;
using Steady = std::chrono::steady_clock;

namespace {

// Time a wait takes; a wake-up must come well before the long time-out.
double WaitSeconds(InputSignal& s, int ms) {
  auto t0 = Steady::now();
  s.Wait(ms);
  return std::chrono::duration<double>(Steady::now() - t0).count();
}

constexpr int kLong = 30000;  // far longer than any wake-up may take

TEST(InputSignal, WakesOnANotifyFromAnotherThread) {
  InputSignal s;
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    s.Notify();
  });
  EXPECT_LT(WaitSeconds(s, kLong), 10.0);
  t.join();
  // The notify was used up: the next wait runs to its (short) time-out.
  s.Wait(1);
}

TEST(InputSignal, WakesOnAWatchedDescriptorAndNotAfterUnwatch) {
  InputSignal s;
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  s.Watch(p[0]);
  ASSERT_EQ(::write(p[1], "k", 1), 1);
  EXPECT_LT(WaitSeconds(s, kLong), 10.0);
  // Still readable, so still a reason to wake; once unwatched, not any more.
  s.Unwatch(p[0]);
  EXPECT_GE(WaitSeconds(s, 50), 0.04);
  ::close(p[0]);
  ::close(p[1]);
}

TEST(InputSignal, AHungUpDescriptorStopsWakingTheWait) {
  InputSignal s;
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  s.Watch(p[0]);
  ::close(p[1]);  // POLLHUP with no data
  s.Wait(kLong);  // returns at once, and drops the descriptor
  EXPECT_GE(WaitSeconds(s, 50), 0.04);
  ::close(p[0]);
}

TEST(SystemClock, WaitForInputReturnsOnTheSignal) {
  InputSignal s;
  SystemClock c(&s);
  s.Notify();
  auto t0 = Steady::now();
  c.WaitForInput(kLong);
  EXPECT_LT(std::chrono::duration<double>(Steady::now() - t0).count(), 10.0);
}

// A hang-up and a stop are told apart: after a stop the caller's line may
// still carry the parting words.
TEST(HangupWatch, SignalsSetTheirFlagAndWakeTheLoop) {
  struct Case {
    int sig;
    bool hangup;
  } cases[] = {{SIGHUP, true},   {SIGPIPE, true},  {SIGTERM, false}, {SIGINT, false},
               {SIGQUIT, false}, {SIGUSR1, false}, {SIGUSR2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    InputSignal s;
    HangupWatch::Install(&s);
    HangupWatch::ResetForTests();
    EXPECT_FALSE(HangupWatch::HangupSeen());
    EXPECT_FALSE(HangupWatch::StopSeen());
    ASSERT_EQ(::raise(c.sig), 0);
    EXPECT_EQ(HangupWatch::HangupSeen(), c.hangup);
    EXPECT_EQ(HangupWatch::StopSeen(), !c.hangup);
    EXPECT_LT(WaitSeconds(s, kLong), 10.0);
  }
  HangupWatch::ResetForTests();
  // The destroyed signal was forgotten: a later hang-up touches no dead object.
  ASSERT_EQ(::raise(SIGHUP), 0);
  HangupWatch::ResetForTests();
}

}  // namespace
