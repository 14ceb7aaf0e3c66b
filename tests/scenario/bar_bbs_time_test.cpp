#include <gtest/gtest.h>

#include "support/BarWorld.h"

namespace {

// A caller with 3 minutes of BBS time left who stands still on the floor is
// let go when fewer than 2 remain, long before the bar's own day runs out.
TEST(BarBbsTime, StandingStillEndsWhenTheBbsTimeIsUp) {
  kiv::test::BarWorld w(1, 5, 3);
  w.Start();
  const int32_t before = w.bar.Day().secondsLeft;
  EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
  const int32_t spent = before - w.SavedDay(1).secondsLeft;
  // Ends between one and two minutes in: when fewer than 2 of the 3 are left.
  EXPECT_GE(spent, 60);
  EXPECT_LE(spent, 120);
  EXPECT_EQ(w.Screen().find("Closing Time!"), std::string::npos);
}

}  // namespace
