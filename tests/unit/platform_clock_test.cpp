/*
 * Checks clock arithmetic on a clock that moves only when told to wait, so each expected time is
 * exact, then checks the real clock by ranges alone. Waits are given in milliseconds while times
 * count hundredths, and the carry past midnight has to move the date and the weekday together.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

using namespace kiv::platform;

TEST(ManualClock, WaitsAdvanceTimeAndCrossMidnightIntoTheNextDay) {
  ManualClock c({23, 59, 59, 95}, Date{2026, 12, 22, 2});
  c.Sleep(30);  // 3 hundredths: 23:59:59.98
  EXPECT_EQ(c.Now(), (TimeOfDay{23, 59, 59, 98}));
  c.WaitForInput(5);  // sub-hundredth remainders are kept, not lost
  c.WaitForInput(5);
  EXPECT_EQ(c.Now(), (TimeOfDay{23, 59, 59, 99}));
  // Two hundredths on top of 23:59:59.99 pass midnight and leave 0:00:00.01.
  c.Sleep(20);
  EXPECT_EQ(c.Now(), (TimeOfDay{0, 0, 0, 1}));
  EXPECT_EQ(c.Today().day, 23);
  EXPECT_EQ(c.Today().dayOfWeek, 3);
  // The total counts both kinds of wait: 30 + 5 + 5 + 20.
  EXPECT_EQ(c.TotalWaitedMs(), 60);
  c.Sleep(-5);  // nothing
  EXPECT_EQ(c.Now(), (TimeOfDay{0, 0, 0, 1}));
}

TEST(ManualClock, MidnightMovesTheCalendarAcrossMonthsAndYears) {
  // Weekdays run 0 to 6 and wrap, so 6 is followed by 0. February 2000 has a 29th, being divisible
  // by 400; 1900 has none.
  struct Case {
    Date before, after;
  } cases[] = {
      {{2026, 1, 31, 6}, {2026, 2, 1, 0}},
      {{2026, 2, 28, 6}, {2026, 3, 1, 0}},
      {{2024, 2, 28, 3}, {2024, 2, 29, 4}},
      {{2000, 2, 29, 2}, {2000, 3, 1, 3}},
      {{1900, 2, 28, 3}, {1900, 3, 1, 4}},
      {{2026, 4, 30, 4}, {2026, 5, 1, 5}},
      {{2026, 12, 31, 4}, {2027, 1, 1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before.year << "-" << c.before.month << "-" << c.before.day);
    ManualClock clock({23, 59, 59, 99}, c.before);
    clock.Sleep(10);
    EXPECT_EQ(clock.Today(), c.after);
  }
  // A wait of more than a day crosses two midnights.
  ManualClock clock({12, 0, 0, 0}, Date{2026, 12, 31, 4});
  // Twelve hours reach the first midnight and 24 more land exactly on the second, which already
  // counts as the new day.
  clock.Sleep(36 * 3600 * 1000);
  EXPECT_EQ(clock.Today(), (Date{2027, 1, 2, 6}));
  EXPECT_EQ(clock.Now(), (TimeOfDay{0, 0, 0, 0}));
}

TEST(TimeOfDay, HundredthsRoundTrip) {
  // 8639999 is 23:59:59.99, the last hundredth of a day.
  for (int32_t h : {0, 99, 100, 6000, 359999, 8639999}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(TimeOfDay::FromHundredths(h).Hundredths(), h);
  }
}

TEST(SystemClock, ReadsAPlausibleLocalTimeAndDate) {
  SystemClock c;
  TimeOfDay t = c.Now();
  EXPECT_GE(t.hour, 0);
  EXPECT_LT(t.hour, 24);
  EXPECT_LT(t.minute, 60);
  EXPECT_LT(t.second, 60);
  EXPECT_LT(t.hundredth, 100);
  Date d = c.Today();
  EXPECT_GE(d.year, 2024);
  EXPECT_GE(d.month, 1);
  EXPECT_LE(d.month, 12);
  EXPECT_GE(d.day, 1);
  EXPECT_LE(d.day, 31);
  EXPECT_LT(d.dayOfWeek, 7);
}
