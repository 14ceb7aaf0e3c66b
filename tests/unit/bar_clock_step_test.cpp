/*
 * Checks the seconds charged between two clock readings, with whole hours left out: 12:00:00 to
 * 13:02:05 is 3725 seconds, and dropping 3600 leaves 125.
 */
#include <gtest/gtest.h>

#include "bar/BarClock.h"

using kiv::bar::BarClock;
using kiv::platform::TimeOfDay;

TEST(BarClockStep, ChargesMinutesAndSecondsButNotWholeHours) {
  struct Case {
    TimeOfDay last, now;
    int32_t step;
  } cases[] = {
      {{12, 0, 0, 0}, {12, 0, 0, 99}, 0},
      {{12, 0, 0, 99}, {12, 0, 1, 0}, 1},
      {{12, 0, 0, 0}, {12, 1, 0, 0}, 60},
      {{12, 0, 0, 0}, {13, 2, 5, 0}, 125},   // the hour is dropped
      {{23, 59, 50, 0}, {0, 0, 10, 0}, 20},  // across midnight
      {{22, 30, 0, 0}, {1, 30, 0, 0}, 0},    // three whole hours
  };
  for (const Case& c : cases) EXPECT_EQ(BarClock::Step(c.last, c.now), c.step);
}
