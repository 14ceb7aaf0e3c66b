// The bar's day on the manual clock: what a tick charges and when the bar
// closes.
#include <gtest/gtest.h>

#include "support/BarWorld.h"

namespace kiv::test {
namespace {

// A world whose day limit is `minutes`, started on a fresh bar day.
struct DayWorld : BarWorld {
  explicit DayWorld(const std::string& minutes, platform::TimeOfDay start = {12, 0, 0, 0}) {
    PutBin("KTIMELMT.DAT", minutes + "\r\n");
    tp.clock.Set(start);
    Start();
  }
  void ExpectClosed(int code) {
    EXPECT_EQ(code, 0);
    EXPECT_NE(Row(22).find("Closing Time!"), std::string::npos) << Row(22);
    EXPECT_NE(Row(3).find("00:00"), std::string::npos) << Row(3);
    EXPECT_EQ(SavedDay(1).secondsLeft, 0);
    EXPECT_EQ(SavedDay(1).dayStamp, hostsim::ReadDay(host));
  }
};

TEST(BarClosing, TheLastSecondShowsZeroAndTheNextTickCloses) {
  DayWorld w("1");
  ASSERT_EQ(w.bar.Day().secondsLeft, 60);
  w.tp.clock.Advance(60 * 1000);
  w.bar.Tick();  // uses up the minute exactly: the bar stays open
  EXPECT_EQ(w.bar.Day().secondsLeft, 0);
  EXPECT_NE(w.Row(3).find("00:00"), std::string::npos) << w.Row(3);
  EXPECT_EQ(w.Row(22).find("Closing Time!"), std::string::npos);

  // The floor loop's next tick, a hundredth later, closes.
  w.ExpectClosed(w.Run([&] { w.bar.MainLoop(); }));
}

TEST(BarClosing, ALimitOfNothingClosesAtTheFirstTick) {
  for (const char* limit : {"0", "ten"}) {
    SCOPED_TRACE(limit);
    DayWorld w(limit);
    EXPECT_EQ(w.bar.Day().secondsLeft, 0);
    w.Keys("8888");  // never read: the bar is closed before the first key
    w.ExpectClosed(w.Run([&] { w.bar.MainLoop(); }));
    EXPECT_EQ(w.tp.keyboard.Pending(), 4u);
  }
}

TEST(BarClosing, ATickChargesMinutesAndSecondsOnly) {
  struct Case {
    const char* what;
    platform::TimeOfDay start;
    int advanceMs;
    int32_t left;
    const char* box;
  } cases[] = {
      {"two seconds", {12, 0, 0, 0}, 2000, 598, "09:58"},
      {"over an hour", {12, 0, 0, 0}, ((60 + 2) * 60 + 5) * 1000, 600 - 125, "07:55"},
      {"across midnight", {23, 59, 50, 0}, 20 * 1000, 580, "09:40"},
      {"three whole hours", {22, 30, 0, 0}, 3 * 3600 * 1000, 600, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DayWorld w("10", c.start);
    w.tp.clock.Advance(c.advanceMs);
    w.bar.Tick();
    EXPECT_EQ(w.bar.Day().secondsLeft, c.left);
    if (c.box) {
      EXPECT_NE(w.Row(3).find(c.box), std::string::npos) << w.Row(3);
    }
    // What is left is what the day keeps.
    w.Keys("Q");
    EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
    EXPECT_EQ(w.SavedDay(1).secondsLeft, c.left);
  }
}

}  // namespace
}  // namespace kiv::test
