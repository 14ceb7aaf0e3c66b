// The Trader's desk and Vessaly in a whole visit: the roster, the planets and
// the other player's record come from the host world's files.
#include <gtest/gtest.h>

#include <filesystem>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "support/BarWorld.h"

namespace kiv::test {
namespace {

constexpr int kTrader = bar::who::kTrader, kVessaly = bar::who::kVessaly, kTovik = bar::who::kTovik;
constexpr int kPlayers = 5, kLooked = 5;  // the caller is player 1, of the Alliance

// A world whose player 5 was renamed with colour codes and stands on planet
// `location`; PLANETS.DAT is remade with `planets` planets when given.
struct DeskWorld : BarWorld {
  explicit DeskWorld(int16_t location = 4, int planets = 0) : BarWorld(1, kPlayers) {
    host::PlayerRecord p = hostsim::ReadPlayer(host, kLooked);
    p.name = "`!Zed`@Quorn";
    p.location = location;
    hostsim::WritePlayer(host, kLooked, p);
    if (planets > 0) {
      std::string file;
      for (int n = 1; n <= planets; ++n) {
        host::PlanetRecord r;
        r.name = "Rock " + std::to_string(n);
        const host::PlanetRecord::Bytes b = r.Encode();
        file.append(b.begin(), b.end());
      }
      PutHost("PLANETS.DAT", file);
    }
    Start();
    RecordMessages();
    bar.QuestState(kTovik) = 4;  // no floor events today: a quote is the chatter's only draw
    bar.Caller().money = 300000;
  }
  int Talk(int k) {
    bar::MapPos p = bar.Map().CharacterPlace(k);
    return Run([&] { encounters::BumpInto(bar, p.col, p.row); });
  }
  std::string PlanetName(int n) { return hostsim::PlanetNames(host)[static_cast<size_t>(n - 1)]; }
};

TEST(BarTraderDesk, ALookUpByAColouredNameNamesTheRealPlanet) {
  DeskWorld w(4);
  w.Draws({{3, 0}, {2, 0}, {10, 3}});  // the topic, the truth, the quote
  w.Keys(std::string("Y") + "where's that PLAYER\r" + "zedq\r" + "Y" + " ");
  w.Talk(kTrader);
  EXPECT_TRUE(w.Showed("Check out " + w.PlanetName(4) + "...")) << w.Screen();
  EXPECT_EQ(w.Stored().money, 200000) << "the fee, written back at the end";
  EXPECT_TRUE(w.tp.random.Done());
}

TEST(BarTraderDesk, TheBombCountIsTheRecordAsTheFileHoldsItNow) {
  DeskWorld w;
  host::PlayerRecord p = hostsim::ReadPlayer(w.host, kLooked);
  p.cargo[17] = 1234;  // loaded since the roster was read
  hostsim::WritePlayer(w.host, kLooked, p);
  w.Draws({{3, 1}, {10, 0}});
  w.Keys(std::string("Y") + "zone bombs\r" + "QUORN\r" + "Y" + " ");
  w.Talk(kTrader);
  EXPECT_TRUE(w.Showed("I see... 1,234 Zone Atomic Bombs...")) << w.Screen();
  EXPECT_EQ(w.Stored().money, 200000);
}

TEST(BarTraderDesk, ALookedUpRecordShortOrGoneCostsNothingAndTheVisitGoesOn) {
  for (int64_t keep : {int64_t{(kLooked - 1) * 689 + 300}, int64_t{(kLooked - 1) * 689}}) {
    SCOPED_TRACE(keep);
    DeskWorld w;
    std::filesystem::resize_file(w.host + "/TRADER.DAT", static_cast<uintmax_t>(keep));
    w.Draws({{3, 2}, {10, 0}, {10, 1}});
    w.Keys(std::string("Y") + "atom\r" + "zed\r" + "Y" + "  " + "N");
    w.Talk(kTrader);
    EXPECT_TRUE(w.Showed("That one's file has gone missing.")) << w.Screen();
    EXPECT_EQ(w.bar.Caller().money, 300000);
    // Still in the bar: the next talk is answered.
    w.Talk(kTrader);
    EXPECT_NE(w.Row(22).find("Tron is calling your name.  Go."), std::string::npos) << w.Row(22);
    EXPECT_EQ(w.Screen().find("Halting"), std::string::npos) << w.Screen();
    EXPECT_TRUE(w.tp.random.Done());
  }
}

TEST(BarTraderDesk, WithThreePlanetsTheLieIsOneOfTheThree) {
  DeskWorld w(9, 3);  // he stands on a planet the file no longer has
  w.Draws({{3, 0}, {2, 0}, {3, 1}, {10, 0}});
  w.Keys(std::string("Y") + "trader\r" + "zed\r" + "Y" + " ");
  w.Talk(kTrader);
  EXPECT_TRUE(w.Showed("Check out Rock 2...")) << w.Screen();
  EXPECT_TRUE(w.tp.random.Done());
}

TEST(BarVessaly, TheFavourTheBeernutAndTheObliteratorInOneVisit) {
  DeskWorld w;
  w.Draws({{3, 0}, {2, 0}});  // her topic, her mood: the favour
  w.Keys(std::string("Y") + "Y" + "  ");
  w.Talk(kVessaly);
  EXPECT_EQ(w.bar.QuestState(kVessaly), 69);

  w.Draws({{4, 1}});  // the beernut stolen at the first grab
  w.Keys(std::string("SY") + "    ");
  w.Run([&] { encounters::Bartender(w.bar, w.bar, w.bar); });
  EXPECT_TRUE(w.bar.Flags().beernutStolen);

  w.Draws({{10, 4}});  // the chatter after the hand-over
  w.Keys(std::string("Y") + "     ");
  w.Talk(kVessaly);
  EXPECT_TRUE(w.Showed("Black Rhino at you.  Yippee!"));
  EXPECT_TRUE(w.bar.Flags().rhinoBombCarried);
  EXPECT_EQ(w.SavedDay(1).questState[kVessaly], 69) << "the favour is the day's";
  EXPECT_TRUE(w.tp.random.Done());
}

}  // namespace
}  // namespace kiv::test
