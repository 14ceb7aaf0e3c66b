// The games in a whole visit: the race's counts reach kivmcr.dat at the end,
// two nodes racing at once, a kivmcr.dat of the wrong size or of one name,
// and Tamsel and the Tron table reached from the floor.
#include <gtest/gtest.h>

#include "bar/BarRecords.h"
#include "encounters/Encounters.h"
#include "games/Games.h"
#include "support/BarWorld.h"

namespace kiv::test {
namespace {

// The chickens as kivmcr.dat holds them.
bar::Chickens StoredChickens(const BarWorld& w) {
  const std::string b = ReadFile(w.Bin("kivmcr.dat"));
  EXPECT_EQ(b.size(), bar::kChickenFileSize);
  std::array<uint8_t, bar::kChickenFileSize> bytes{};
  std::copy_n(b.begin(), std::min(b.size(), bytes.size()), bytes.begin());
  return bar::DecodeChickens(bytes);
}

// Ten chickens, the first of them fast enough to win on its first turn.
std::string FastFirstChicken(const std::string& sameName = "") {
  bar::Chickens c{};
  for (int k = 1; k <= bar::kChickens; ++k) {
    c[k].name = sameName.empty() ? "Hen" + std::to_string(k) : sameName;
    c[k].speed = k == 1 ? 50 : 3;
    c[k].power = 4;
    c[k].stamina = 2;
  }
  const auto bytes = bar::EncodeChickens(c);
  return std::string(bytes.begin(), bytes.end());
}

// A race of chickens 1 to 4 (the draws given pick them) that chicken 1 wins
// on its first turn, without a bet.
struct RaceWorld : BarWorld {
  explicit RaceWorld(int player = 1) : BarWorld(player) {}
  void Open() {
    Start();
    bar.Day().secondsLeft = 600;  // the world's day is over before it starts
  }
  int Race(std::vector<Draw> field = {{10, 0}, {10, 1}, {10, 2}, {10, 3}}) {
    field.insert(field.end(), {{10, 0}, {50, 44}});
    Draws(field);
    // The track's picture uses up keys typed while it is drawn, so the key
    // for the winner's MORE comes when the winner is shown.
    Keys(" RN");
    tp.keyboard.SetPump([this] {
      if (tp.keyboard.Pending() == 0 && Row(18).find("wins!") != std::string::npos) Keys(" ");
    });
    return Run([&] { games::ChickenRaces(bar, bar, bar); });
  }
};

TEST(BarGames, ARacesCountsReachKivmcrDatAtTheEndOfTheVisit) {
  RaceWorld w;
  w.PutBin("kivmcr.dat", FastFirstChicken());
  w.Open();
  w.Race();
  const bar::Chickens stored = StoredChickens(w);
  EXPECT_EQ(stored[1].wins, 1);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(stored[k].losses, 1) << k;
  EXPECT_EQ(stored[5].losses, 0);
  EXPECT_EQ(stored[1].name, "Hen1");
}

// The bar is about to close as the winner is shown: the winner's MORE is a
// plain key wait, so the payout and the record update come first and the
// closing only at the bar's next tick.
TEST(BarGames, ClosingTimeAtTheWinnersMoreTakesNeitherPayoutNorRecord) {
  RaceWorld w;
  w.PutBin("kivmcr.dat", FastFirstChicken());
  w.Open();
  w.bar.Day().secondsLeft = 3;
  w.bar.RestartClock();  // the three seconds from now
  w.bar.Caller().money = 10000;
  w.Draws({{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 0}, {50, 44}});
  w.Keys(" RY 1\r");  // a bet on racer 1 of the suggested 1,000
  bool waited = false;
  w.tp.keyboard.SetPump([&] {
    if (w.tp.keyboard.Pending() != 0 || w.Row(18).find("wins!") == std::string::npos) return;
    // The player thinks over the win for five seconds, more than the day has left.
    if (!waited) {
      w.tp.clock.Advance(5000);
      waited = true;
      return;
    }
    w.Keys(" ");
  });
  EXPECT_EQ(w.Run([&] { games::ChickenRaces(w.bar, w.bar, w.bar); }), 0);
  EXPECT_TRUE(waited);
  EXPECT_EQ(w.bar.Caller().money, 10000 - 1000 + 2 * 1000) << "a 2 - 1 chicken pays twice the stake";
  EXPECT_EQ(StoredChickens(w)[1].wins, 1);
  EXPECT_EQ(w.Stored().money, 11000);
}

TEST(BarGames, TwoNodesRacingAtOnceLeaveTheLastWritersTableWhole) {
  RaceWorld a(1), b(2);
  a.PutBin("kivmcr.dat", FastFirstChicken());
  b.bar.SetProgramDir(a.dir.Path() + "/bin/");  // one bar, two nodes
  a.Open();
  b.Open();
  a.Race();                                      // chickens 1 to 4 on node A, which ends first
  b.Race({{10, 0}, {10, 4}, {10, 5}, {10, 6}});  // chickens 1, 5, 6 and 7 on node B
  const bar::Chickens stored = StoredChickens(a);
  // Node B's table whole, nothing of node A's race mixed in: one win for
  // chicken 1, not two, and no losses for 2 to 4.
  EXPECT_EQ(stored[1].wins, 1);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(stored[k].losses, 0) << k;
  for (int k = 5; k <= 7; ++k) EXPECT_EQ(stored[k].losses, 1) << k;
  const auto whole = bar::EncodeChickens(b.bar.Racers());
  EXPECT_EQ(ReadFile(a.Bin("kivmcr.dat")), std::string(whole.begin(), whole.end()));
}

TEST(BarGames, AnOversizedKivmcrDatIsReadForItsTenAndWrittenBackAtItsSize) {
  RaceWorld w;
  w.PutBin("kivmcr.dat", FastFirstChicken() + std::string(500, 'x'));
  w.Open();
  w.Race();
  EXPECT_EQ(StoredChickens(w)[1].wins, 1);
}

TEST(BarGames, TenChickensOfOneNameStillRaceFourDifferentOnes) {
  RaceWorld w;
  w.PutBin("kivmcr.dat", FastFirstChicken("Clone"));
  w.Open();
  // The second draw repeats chicken 1 and is drawn again.
  w.Race({{10, 0}, {10, 0}, {10, 1}, {10, 2}, {10, 3}});
  const bar::Chickens stored = StoredChickens(w);
  EXPECT_EQ(stored[1].wins, 1);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(stored[k].losses, 1) << k;
}

TEST(BarGames, TamselIsAtHerTableAndGoesWhenTurnedDown) {
  BarWorld w;
  w.Start();
  const bar::MapPos t = w.bar.Map().CharacterPlace(5);
  w.Keys("YN");
  w.Run([&] { encounters::BumpInto(w.bar, t.col, t.row); });
  EXPECT_EQ(w.bar.Present(5), 0);
  EXPECT_EQ(w.SavedDay(1).present[5], 0) << "gone for the day in kivplay.dat";
}

}  // namespace
}  // namespace kiv::test
