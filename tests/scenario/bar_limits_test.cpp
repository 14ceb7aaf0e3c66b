// Amounts at the ends of the host record's range: a reward or a loss never
// wraps a player's experience, cash or shields round to the other end.
#include <gtest/gtest.h>

#include <climits>

#include "encounters/Encounters.h"
#include "support/BarWorld.h"

namespace kiv::test {
namespace {

constexpr int kGorlen = 6, kTovik = 7;

struct LimitWorld : BarWorld {
  LimitWorld() { Start(); }
  void Talk(int k) {
    bar::MapPos p = bar.map.CharacterPlace(k);
    encounters::bumpInto(bar, p.col, p.row);
  }
};

TEST(BarLimits, ToviksBonusStopsAtTheTop) {
  LimitWorld w;
  w.bar.TopicOfDay(kTovik) = 2;
  w.bar.Caller().Experience = INT32_MAX - 5;
  w.NextDraw(11, 0);
  w.Keys("Y N  ");
  w.Talk(kTovik);
  EXPECT_EQ(w.bar.Caller().Experience, INT32_MAX);
}

TEST(BarLimits, ASwipedBeernutStopsAtTheTop) {
  LimitWorld w;
  w.bar.Caller().Experience = INT32_MAX;
  w.NextDraw(4, 1);
  w.Keys("SY    ");
  encounters::bumpInto(w.bar, 56, 3);
  EXPECT_EQ(w.bar.Caller().Experience, INT32_MAX);
  EXPECT_TRUE(w.bar.flags.beernutStolen);
}

TEST(BarLimits, TheWaitressCashStopsAtTheTop) {
  LimitWorld w;
  w.bar.Caller().Money = INT32_MAX - 1;
  w.bar.Caller().Experience = INT32_MAX;
  w.NextDraw(50, 5);
  w.Keys("   ");
  encounters::randomEncounter(w.bar);
  EXPECT_EQ(w.bar.Caller().Money, INT32_MAX);
}

TEST(BarLimits, GorlensBottleOnTheLowestShieldsLeavesOne) {
  LimitWorld w;
  w.bar.TopicOfDay(kGorlen) = 1;
  w.bar.Caller().ShieldPower = INT32_MIN;
  w.NextDraw(13, 2);
  w.Keys("Y ");
  w.Talk(kGorlen);
  EXPECT_EQ(w.bar.Caller().ShieldPower, 1);
}

}  // namespace
}  // namespace kiv::test
