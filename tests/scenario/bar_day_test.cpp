// The bar day across visits: what one visit leaves, the next one on the same
// host day finds; a new host day starts afresh.
#include <gtest/gtest.h>

#include <memory>

#include "support/BarWorld.h"

namespace kiv::test {
namespace {

constexpr int kTovik = 7;

// Another visit by the same caller on the world's machine.
struct LaterVisit {
  explicit LaterVisit(BarWorld& w) : full(w.tp.Get(), {"1", "/L"}), visit(full.Kit()), bar(visit.Bar()) {
    bar.SetProgramDir(w.dir.Path() + "/bin/");
  }
  int Quit(BarWorld& w) {
    w.Keys("Q");
    int code = 0;
    try {
      bar.MainLoop();
    } catch (const platform::ProgramEnd& e) {
      code = e.code;
    }
    return full.Kit().pf.exits.Run(code);
  }
  compose::FullKit full;
  visit::Visit visit;
  bar::Bar& bar;
};

TEST(BarDay, TheSameHostDayGoesOnAndTheNextStartsAfresh) {
  BarWorld w;
  w.PutBin("KTIMELMT.DAT", "10\r\n");
  w.Start();
  w.bar.Present(kTovik) = 0;
  w.bar.TopicOfDay(kTovik) = 3;
  w.bar.QuestState(kTovik) = 2;
  w.tp.clock.Advance(75 * 1000);
  w.Keys("Q");
  ASSERT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
  ASSERT_EQ(w.SavedDay(1).secondsLeft, 600 - 75);

  // The sysop shortens the day meanwhile: a day already begun keeps its time.
  w.PutBin("KTIMELMT.DAT", "3\r\n");
  {
    LaterVisit again(w);
    again.bar.StartUp();
    EXPECT_EQ(again.bar.Day().secondsLeft, 600 - 75);
    EXPECT_EQ(again.bar.Present(kTovik), 0);
    EXPECT_EQ(again.bar.TopicOfDay(kTovik), 3);
    EXPECT_EQ(again.bar.QuestState(kTovik), 2);
    EXPECT_EQ(again.Quit(w), 0);
  }

  hostsim::AdvanceDay(w.host);
  {
    LaterVisit tomorrow(w);
    tomorrow.bar.StartUp();
    EXPECT_EQ(tomorrow.bar.Day().dayStamp, hostsim::ReadDay(w.host));
    EXPECT_EQ(tomorrow.bar.Day().secondsLeft, 3 * 60);
    EXPECT_EQ(tomorrow.bar.Present(kTovik), 1);
    EXPECT_EQ(tomorrow.bar.TopicOfDay(kTovik), 0);
    EXPECT_EQ(tomorrow.bar.QuestState(kTovik), 0);
    EXPECT_EQ(tomorrow.Quit(w), 0);
  }
  EXPECT_EQ(w.SavedDay(1).secondsLeft, 3 * 60);
}

}  // namespace
}  // namespace kiv::test
