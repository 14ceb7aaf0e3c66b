// The games' texts as given to the screen, colour codes and all: a table
// per family of messages, each played through the fake scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/ChickenRaces.h"
#include "games/Fight.h"
#include "games/Games.h"
#include "games/LightCycles.h"
#include "support/FakeScene.h"

namespace kiv::test {
namespace {

// Every action of a racer's turn announced on the lower game line. The
// field is the first four chickens (speed 3, power 4, stamina 2); Nugget
// acts first and its target is Scorch.
TEST(GameTexts, TheRaceAnnouncesEachAction) {
  struct Case {
    const char* what;
    std::vector<Draw> draws;  // the action, then what it draws
    const char* line;
  } cases[] = {
      {"break", {{10, 0}, {3, 2}}, "`%Nugget`3 makes a break for it! `$3`3 steps!"},
      {"dash", {{10, 2}, {6, 4}}, "`%Nugget`3 makes a mad dash! `$5`3 steps!"},
      {"acid", {{10, 8}, {2, 1}, {4, 1}}, "`%Nugget `9shoots an ACID BLAST at `%Scorch`9! Back `$0`9 spaces!"},
      {"radiation", {{10, 4}, {4, 1}, {6, 0}}, "`%Nugget `9radiates toward `%Scorch`9! Stamina Lost!"},
      {"decay", {{10, 6}, {1, 0}, {6, 0}}, "`%Nugget `9decays a bit..."},
      {"massive", {{10, 7}, {1, 0}, {4, 1}, {6, 0}}, "`@MASSIVE RADIATION! `%Scorch `9loses `$1`9 stamina!"},
  };
  const char* names[] = {"", "Nugget", "Scorch", "Glowie", "Blotch", "Zapper"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeScene s;
    for (int k = 1; k <= 4; ++k) {
      s.racers[k].name = names[k];
      s.racers[k].speed = 3;
      s.racers[k].power = 4;
      s.racers[k].stamina = 2;
    }
    games::RaceMeeting races{s, s, s};
    std::vector<Draw> d = {{10, 0}, {10, 1}, {10, 2}, {10, 3}};
    d.insert(d.end(), c.draws.begin(), c.draws.end());
    s.Draws(d);
    races.PickRacers();
    s.tk.tp.keyboard.SetPump([&] {
      if (!s.lowers.empty()) s.tk.line.carrier = false;  // one action is enough
    });
    FakeScene::Run([&] { races.Race(); });
    EXPECT_TRUE(s.Draws().Done());
    ASSERT_FALSE(s.lowers.empty());
    EXPECT_EQ(s.lowers.front(), c.line);
  }
}

// The fight's upper game line through a round with each weapon against
// level 4: the shots, the blows, the next move.
TEST(GameTexts, TheFightTellsEachShotAndBlow) {
  struct Case {
    char key;
    int tier;
    const char* name;
  } cases[] = {{'F', 1, "fist"}, {'K', 2, "knife"}, {'G', 3, "bolt"}, {'O', 4, "Power Blast"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeScene s;
    s.flags.knifeCarried = s.flags.gunCarried = s.flags.rhinoBombCarried = true;
    s.Draws({{10 * c.tier, 6}, {4, c.tier - 1}, {10 * c.tier, 2}});
    s.Keys(std::string(1, c.key) + "R");
    EXPECT_EQ(FakeScene::Run([&] { games::Fight(s, s, s, "Kresk", 4); }), 0);
    const std::string weapon = c.name;
    const std::vector<std::string> lines = {"`9Your Move...",
                                            "`!You `9fire off a `#" + weapon + " `9right at `0Kresk",
                                            "`4POW!  `$7 `9damage done!",
                                            "`0Kresk `9fires off a `#" + weapon + " `9right at `!You!",
                                            "`4POW!  `$3 `9damage done!",
                                            "`9Your Move..."};
    EXPECT_EQ(s.uppers, lines);
    EXPECT_EQ(s.said, std::vector<std::string>{"`9Chicken!  Looks like you're out for today..."});
  }
}

// The refusals of a stake or an ante, word for word with their colours.
TEST(GameTexts, EachGameRefusesAStakeInItsWords) {
  struct Case {
    const char* what;
    bool duel;  // else Tamsel's table
    int32_t money;
    const char* keys;
    const char* said;
  } cases[] = {
      {"duel, nothing", true, 1000, "Y0\r", "`3Invalid Amount!"},
      {"duel, too much", true, 1000, "Y501\r ", "`3You can't afford that much|`91/2 Gold or 100,000 is max!"},
      {"dice, nothing", false, 30000, "YD0\r", "`3Invalid Amount!"},
      {"dice, too much", false, 30000, "YD10001\r ", "`3You can't afford that much|`91/2 Gold or 10,000 is max!"},
      {"poker, too much", false, 30000, "YI15001\r ",
       "`3You can't afford that much|`91/2 Gold or 100,000 is max!"},
      {"bottles, too poor", false, 5, "YB  Y", "`3You can't afford that much!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeScene s;
    s.caller.money = c.money;
    s.Keys(c.keys);
    FakeScene::Run([&] {
      if (c.duel) {
        games::CycleDuel duel{s, s, s};
        duel.Play();
      } else {
        games::GamblersTable(s, s, s);
      }
    });
    ASSERT_FALSE(s.said.empty());
    EXPECT_EQ(s.said.back(), c.said);
    EXPECT_EQ(s.caller.money, c.money) << "nothing taken";
  }
}


// The race's end on the lower game line: a winner, or a field worn out.
TEST(GameTexts, TheRaceEndsInItsWords) {
  struct Case {
    const char* what;
    int speed, stamina;
    std::vector<Draw> draws;  // after the pick of the first four
    const char* line;
  } cases[] = {
      {"a winner", 45, 2, {{10, 0}, {45, 44}}, "`%Nugget `3wins!   `9[`!MORE`9]"},
      {"no winner", 3, 0, {}, "`3No one `3wins!  (That sucks!)   `9[`!MORE`9]"},
  };
  const char* names[] = {"", "Nugget", "Scorch", "Glowie", "Blotch"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeScene s;
    for (int k = 1; k <= 4; ++k) {
      s.racers[k].name = names[k];
      s.racers[k].speed = static_cast<int16_t>(c.speed);
      s.racers[k].power = 4;
      s.racers[k].stamina = static_cast<int16_t>(c.stamina);
    }
    games::RaceMeeting races{s, s, s};
    std::vector<Draw> d = {{10, 0}, {10, 1}, {10, 2}, {10, 3}};
    d.insert(d.end(), c.draws.begin(), c.draws.end());
    s.Draws(d);
    races.PickRacers();
    s.Keys(" ");
    FakeScene::Run([&] { races.Race(); });
    EXPECT_TRUE(s.Draws().Done());
    ASSERT_FALSE(s.lowers.empty());
    EXPECT_EQ(s.lowers.back(), c.line);
  }
}

// Tamsel's verdicts after the dice and the cards, with a 1,000 ante.
TEST(GameTexts, TamselsTableWinsAndLosesInItsWords) {
  struct Case {
    const char* what;
    const char* keys;
    std::vector<Draw> draws;
    const char* said;
  } cases[] = {
      // she rolls 3 and 4, the player 5 and 2: the same
      {"dice won", "YD1000\r S ", {{6, 2}, {6, 3}, {6, 4}, {6, 1}}, "`9You win `$1,500`9!"},
      {"dice lost", "YD1000\r H ", {{6, 2}, {6, 3}, {6, 4}, {6, 1}}, "`9You Lose!  Hah!"},
      // Queen against King, then Queen against Queen
      {"cards won", "YI1000\r  ", {{52, 11}, {52, 25}}, "`9Wow!  You won!  What luck!  (`$1,000`9!)"},
      {"cards lost", "YI1000\r  ", {{52, 11}, {52, 24}}, "`9Heh.  I win!  :b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeScene s;
    s.caller.money = 30000;
    s.Draws(c.draws);
    s.Keys(c.keys);
    FakeScene::Run([&] { games::GamblersTable(s, s, s); });
    EXPECT_TRUE(s.Draws().Done());
    ASSERT_FALSE(s.said.empty());
    EXPECT_EQ(s.said.back(), c.said);
  }
}

}  // namespace
}  // namespace kiv::test
