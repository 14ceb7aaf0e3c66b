/*
 * Checks waits, elapsed time and the time stamp against a ManualClock set to a chosen moment, so
 * the expected values are exact. Waits are asked for in hundredths of a second, while the clock's
 * total is in milliseconds. Wait returns the clock reading it ended on.
 */
#include "util/Timing.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace kiv::util {
namespace {

using platform::Date;
using platform::ManualClock;
using platform::TimeOfDay;

TEST(Timing, WaitEndsJustPastTheTarget) {
  ManualClock clock({10, 0, 0, 0});
  int32_t last = Wait(clock, 100);
  // Past the target: one hundredth more than asked, never less.
  EXPECT_EQ(clock.TotalWaitedMs(), 1010);
  EXPECT_EQ(last, HundredthsNow(clock));
  EXPECT_EQ(clock.Now(), (TimeOfDay{10, 0, 1, 1}));
}

// From 23:59:59.50, 101 hundredths lead to 0:00:00.51, so the reading drops to 51 while the wait
// still lasts 1010 ms.
TEST(Timing, WaitAcrossMidnightLastsAsLong) {
  ManualClock clock({23, 59, 59, 50});
  int32_t last = Wait(clock, 100);
  EXPECT_EQ(clock.TotalWaitedMs(), 1010);
  EXPECT_EQ(last, (TimeOfDay{0, 0, 0, 51}).Hundredths());
}

TEST(Timing, WaitOfNothingReturnsAtOnce) {
  for (int32_t n : {0, -5}) {
    ManualClock clock({8, 0, 0, 0});
    EXPECT_EQ(Wait(clock, n), (TimeOfDay{8, 0, 0, 0}).Hundredths());
    EXPECT_EQ(clock.TotalWaitedMs(), 0);
  }
}

TEST(Timing, HundredthsSinceCountsThroughMidnight) {
  EXPECT_EQ(HundredthsSince(100, 350), 250);
  // 100 hundredths remain before midnight and 50 follow it: 150, although the later reading is the
  // smaller.
  EXPECT_EQ(HundredthsSince(kHundredthsPerDay - 100, 50), 150);
}

TEST(Timing, TimeStampNamesNoonAndMidnightRightly) {
  struct Case {
    TimeOfDay t;
    std::string clock;
  } cases[] = {
      {{0, 5, 0, 0}, "`912`%:`905 AM"},  {{9, 7, 0, 0}, "`99`%:`907 AM"},
      {{11, 59, 0, 0}, "`911`%:`959 AM"}, {{12, 30, 0, 0}, "`912`%:`930 PM"},
      {{13, 0, 0, 0}, "`91`%:`900 PM"},   {{23, 45, 0, 0}, "`911`%:`945 PM"},
  };
  for (const auto& c : cases) {
    ManualClock clock(c.t, Date{2026, 3, 7, 6});
    EXPECT_EQ(TimeStamp(clock), c.clock + " ON `903`%-`907 ") << c.t.hour << ":" << c.t.minute;
  }
}

}  // namespace
}  // namespace kiv::util
