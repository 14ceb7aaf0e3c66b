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
  c.Sleep(20);
  EXPECT_EQ(c.Now(), (TimeOfDay{0, 0, 0, 1}));
  EXPECT_EQ(c.Today().day, 23);
  EXPECT_EQ(c.Today().dayOfWeek, 3);
  EXPECT_EQ(c.TotalWaitedMs(), 60);
  c.Sleep(-5);  // nothing
  EXPECT_EQ(c.Now(), (TimeOfDay{0, 0, 0, 1}));
}

TEST(TimeOfDay, HundredthsRoundTrip) {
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
