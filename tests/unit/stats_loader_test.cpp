/*
 * Builds the bar's data files from a StatsState in two temporary folders, runs LoadReport over
 * them and checks the report or the error text that comes back. A test first changes players,
 * visits or chickens in s_, then has s_ write the files, and only then calls Load, since the
 * changes reach LoadReport through the files alone. Failures are staged after the writing, by
 * damaging or removing a file or by holding the lock.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "platform/DosFiles.h"
#include "stats/StatsLoader.h"
#include "support/StatsState.h"

using kiv::stats::BarReport;
using kiv::test::StatsState;
using kiv::test::TempFolder;
namespace om = kiv::platform::openmode;

namespace {

struct Loaded {
  bool ok = false;
  BarReport report;
  std::string error;
  int64_t waitedMs = 0;
};

class StatsLoader : public ::testing::Test {
 protected:
  // Each call gets its own ManualClock, so waitedMs counts the waits of that one load. files_ is
  // rooted at "/", which lets one object reach both temporary folders by their full paths.
  Loaded Load() {
    Loaded l;
    kiv::platform::ManualClock clock;
    l.ok = kiv::stats::LoadReport(files_, clock, {state_.Path(), world_.Path(), ""}, &l.report, &l.error);
    l.waitedMs = clock.TotalWaitedMs();
    return l;
  }
  TempFolder state_, world_;
  kiv::platform::LinuxDosFiles files_{"/"};
  StatsState s_;
};

std::vector<std::string> ChickenNames(const BarReport& r) {
  std::vector<std::string> names;
  for (const auto& c : r.chickens) names.push_back(c.name);
  return names;
}

}  // namespace

TEST_F(StatsLoader, ABarNobodyHasVisitedHasNoVisitorsAndItsChickens) {
  s_.Player(1, "Zed");
  // Without its players the state has no kivplay.dat, and that counts as a bar without visitors,
  // not as an error, unlike a missing kivmcr.dat or kivbar.dat.
  s_.Write(state_, world_, /*withPlayers=*/false);
  const Loaded l = Load();
  ASSERT_TRUE(l.ok) << l.error;
  EXPECT_EQ(l.report.hostDay, 12);
  EXPECT_TRUE(l.report.visitors.empty());
  EXPECT_EQ(l.report.chickens.size(), 10u);
  EXPECT_FALSE(state_.Has("kivplay.dat"));  // kivstat writes nothing of the bar's
  EXPECT_FALSE(state_.Has("kivplay.lck"));
}

TEST_F(StatsLoader, TodaysVisitorsAreThoseWithABarDayOnTheHostsDay) {
  s_.Player(1, "Yesterday");
  s_.Player(2, "Zed Quill");
  s_.Player(3, "Podded", /*inPod=*/true);
  // The third argument is the bar day: 11 against a host day of 12 keeps player 1 out of the
  // report.
  s_.Visit(1, 500, 11);
  s_.Visit(2, 598, 12);
  // Quests come back in character order, 3 before 9, and a negative state is listed just as a
  // positive one is.
  s_.players[2].questState[3] = 2;
  s_.players[2].questState[9] = -1;
  s_.characters[9].name = "`!Welka`9";  // the bar's colours come off
  // No seconds left still makes a visitor; the day decides.
  s_.Visit(3, 0, 12);
  s_.Visit(7, 50, 12);  // a bar day without a player of that number in TRADER.DAT
  s_.Write(state_, world_);
  const Loaded l = Load();
  ASSERT_TRUE(l.ok) << l.error;
  ASSERT_EQ(l.report.visitors.size(), 3u);
  const auto& zed = l.report.visitors[0];
  EXPECT_EQ(zed.number, 2);
  EXPECT_EQ(zed.name, "Zed Quill");
  EXPECT_EQ(zed.secondsLeft, 598);
  EXPECT_FALSE(zed.inPod);
  ASSERT_EQ(zed.quests.size(), 2u);
  EXPECT_EQ(zed.quests[0].character, "Regular3");
  EXPECT_EQ(zed.quests[0].state, 2);
  EXPECT_EQ(zed.quests[1].character, "Welka");
  EXPECT_EQ(zed.quests[1].state, -1);
  EXPECT_EQ(l.report.visitors[1].number, 3);
  EXPECT_TRUE(l.report.visitors[1].inPod);
  EXPECT_EQ(l.report.visitors[2].number, 7);
  EXPECT_EQ(l.report.visitors[2].name, "");
}

// On host day 0 every record of a new table has the day's stamp; only a
// record a visit changed is a visitor.
TEST_F(StatsLoader, OnDayZeroANewTablesRecordsAreNoVisitors) {
  s_.day = 0;
  for (int n = 1; n <= 5; ++n) s_.Player(n, "P" + std::to_string(n));
  // No Visit is made in this test: this one changed field is what sets player 4 apart from the
  // other four.
  s_.players[4].present[2] = 0;
  s_.Write(state_, world_);
  const Loaded l = Load();
  ASSERT_TRUE(l.ok) << l.error;
  ASSERT_EQ(l.report.visitors.size(), 1u);
  EXPECT_EQ(l.report.visitors[0].number, 4);
}

TEST_F(StatsLoader, TwoHundredVisitorsWithTheirNamesAsTheFilesHoldThem) {
  for (int n = 1; n <= 200; ++n) {
    // Player names must arrive byte for byte, unlike character names, which lose their colour
    // codes. Markup, a backtick code and a control byte are left for the renderers to deal with.
    s_.Player(n, n == 17 ? "<script>`4\x01&\"" : "P" + std::to_string(n), n % 2 == 0);
    s_.Visit(n, n * 10, 12);
  }
  s_.Write(state_, world_);
  const Loaded l = Load();
  ASSERT_TRUE(l.ok) << l.error;
  ASSERT_EQ(l.report.visitors.size(), 200u);
  for (int n = 1; n <= 200; ++n) {
    const auto& v = l.report.visitors[static_cast<size_t>(n - 1)];
    EXPECT_EQ(v.number, n);
    EXPECT_EQ(v.secondsLeft, n * 10);
    EXPECT_EQ(v.inPod, n % 2 == 0);
  }
  EXPECT_EQ(l.report.visitors[16].name, "<script>`4\x01&\"");
}

TEST_F(StatsLoader, ChickensGoByWinsThenFewerLossesThenTheFilesOrder) {
  // Wins and losses of chickens 1 to 10. Numbers 1 and 3 tie at 5-5 and must keep the file's
  // order, Boris before Ada; 5, 8 and 10 have no wins and rank by their losses: 0, 2, 30000.
  const int16_t record[][2] = {{5, 5}, {9, 4}, {5, 5}, {9, 1}, {0, 0}, {1, 9}, {3, 7}, {0, 2}, {1, 12}, {0, 30000}};
  for (int k = 1; k <= 10; ++k) {
    s_.chickens[k].wins = record[k - 1][0];
    s_.chickens[k].losses = record[k - 1][1];
  }
  s_.Write(state_, world_);
  const Loaded l = Load();
  ASSERT_TRUE(l.ok) << l.error;
  EXPECT_EQ(ChickenNames(l.report), (std::vector<std::string>{"Cleo", "Vera", "Boris", "Ada", "Fowl Play", "Egg Zero",
                                                              "Hen Solo", "Dot", "Gus", "Ivy"}));
  const auto& top = l.report.chickens[0];
  EXPECT_EQ(top.wins, 9);
  EXPECT_EQ(top.losses, 1);
  EXPECT_EQ(top.odds, 2);
  EXPECT_EQ(top.speed, s_.chickens[4].speed);
  EXPECT_EQ(top.power, s_.chickens[4].power);
  EXPECT_EQ(top.stamina, s_.chickens[4].stamina);
  EXPECT_EQ(l.report.chickens[6].odds, 12);  // Hen Solo: 1 win, 12 losses
}

TEST_F(StatsLoader, AMissingOrDamagedFileIsNamedAndNothingIsReported) {
  struct Case {
    const char* file;
    bool inWorld;
    std::string bytes;  // empty: the file is removed
    std::string error;
  } cases[] = {
      {"kivmcr.dat", false, std::string(2000, 'x'), "kivmcr.dat is damaged: it holds 2000 bytes, a whole table 2660"},
      {"kivmcr.dat", false, "", "kivmcr.dat is missing"},
      {"kivplay.dat", false, std::string(10201, 'x'),
       "kivplay.dat is damaged: it holds 10201 bytes, a whole table 10200"},
      {"kivbar.dat", false, "", "kivbar.dat is missing"},
      {"TRADER.DAT", true, "", "TRADER.DAT is missing"},
      {"time.dat", true, "", "time.dat is missing"},
      {"time.dat", true, "tomorrow\r\n", "time.dat holds no day number"},
  };
  s_.Player(1, "Zed");
  for (const auto& c : cases) {
    // Each round writes the files again, which repairs what the round before damaged, so a case is
    // tested with its own fault only.
    s_.Write(state_, world_);
    const TempFolder& where = c.inWorld ? world_ : state_;
    if (c.bytes.empty())
      std::filesystem::remove(where.File(c.file));
    else
      where.Put(c.file, c.bytes);
    const Loaded l = Load();
    EXPECT_FALSE(l.ok) << c.file;
    // The message begins with the full path. The substr keeps the folder and the separator after
    // it, and c.error supplies the file name and the rest.
    EXPECT_EQ(l.error, where.File(c.file).substr(0, where.Path().size() + 1) + c.error) << c.file;
  }
}

// A node halfway through its end-of-visit merge holds the lock: kivstat
// waits as the bar does, then says so.
TEST_F(StatsLoader, WaitsForTheMergeLockAndGivesUpAfterTenSeconds) {
  s_.Write(state_, world_);
  state_.Put("kivplay.lck", "");
  int held = -1;
  kiv::platform::LinuxDosFiles other(state_.Path());
  ASSERT_EQ(other.Open("kivplay.lck", om::kReadWrite | om::kDenyAll, &held), 0);
  const Loaded l = Load();
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.error, state_.File("kivplay.lck") + " is held by another program (or may not be read)");
  EXPECT_GE(l.waitedMs, 10000);
  EXPECT_LE(l.waitedMs, 11000);
  other.Close(held);
  EXPECT_TRUE(Load().ok);
}
