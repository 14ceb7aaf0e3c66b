// The chicken races on a scene without a world: the field, the odds, the
// bet, every action, the worn-out racers and the record after a race.
#include <gtest/gtest.h>

#include <climits>

#include "games/ChickenRaces.h"
#include "games/Games.h"
#include "games/RaceField.h"
#include "support/ExpectedScreen.h"
#include "support/FakeScene.h"
#include "support/MessageFit.h"

namespace kiv::test {
namespace {

// Every message the scene was given fits the message line, page by page.
void ExpectMessagesFit(const FakeScene& s) {
  for (const std::string& text : s.said) EXPECT_EQ(MessageOverrun(text), "") << text;
}

using games::RaceMeeting;
using games::OddsRatio;

struct RaceScene : FakeScene {
  RaceScene() {
    const char* names[] = {"", "Nugget", "Scorch", "Glowie", "Blotch", "Zapper",
                           "Waddle", "Rascal", "Goober", "Sizzle", "Cinder"};
    for (int k = 1; k <= bar::kChickens; ++k) {
      racers[k].name = names[k];
      racers[k].speed = 3;
      racers[k].power = 4;
      racers[k].stamina = 2;
    }
  }
  // Chickens 1, 2, 3 and 4 in lanes 1 to 4.
  static constexpr Draw kFirstFour[] = {{10, 0}, {10, 1}, {10, 2}, {10, 3}};
  void FieldOfFirstFour(std::vector<Draw> then = {}) {
    std::vector<Draw> d(std::begin(kFirstFour), std::end(kFirstFour));
    d.insert(d.end(), then.begin(), then.end());
    Draws(d);
  }
  int Visit() {
    return Run([&] { races.Visit(); });
  }
  // Plays the race until the first action is announced, then hangs up, so
  // a test scripts the draws of one turn only; the announcement is kept.
  int RaceOneAction() {
    tk.tp.keyboard.SetPump([this] {
      const std::string line = Lower().substr(13, 54);
      if (line.find_first_not_of(' ') != std::string::npos && line.find("Move:") == std::string::npos &&
          tk.line.carrier) {
        announced = line;
        HangUp();
      }
    });
    return Run([&] { races.Race(); });
  }
  std::string announced;
  std::string Lower() { return RowText(Screen(), 18); }
  // Drops the line, keeping the sysop's screen as it stood: the hang-up's
  // own message goes on it wherever the cursor was.
  void HangUp() {
    const ScreenSource now = SourceOf(Screen());
    atHangUp.clear();
    for (int row = 1; row <= platform::TextScreen::kRows; ++row)
      for (int col = 1; col <= platform::TextScreen::kCols; ++col) atHangUp.push_back(now.cell(col, row));
    cursorAtHangUp = now.cursor();
    tk.line.carrier = false;
  }
  ScreenSource LocalAtHangUp() const {
    return {[this](int col, int row) {
              return atHangUp.at(static_cast<size_t>((row - 1) * platform::TextScreen::kCols + col - 1));
            },
            [this] { return cursorAtHangUp; }};
  }
  std::vector<ScreenCell> atHangUp;
  std::pair<int, int> cursorAtHangUp;
  RaceMeeting races{*this, *this, *this};
};

TEST(GameRaces, Odds) {
  struct Case {
    int16_t wins, losses;
    int32_t ratio;
  } cases[] = {{0, 0, 2}, {3, 3, 2}, {1, 9, 9}, {2, 11, 5}, {0, 100, 100}, {-5, -5, 2}, {1, 32767, 32767}};
  for (const Case& c : cases) EXPECT_EQ(OddsRatio(c.wins, c.losses), c.ratio) << c.wins << "/" << c.losses;
}

TEST(GameRaces, WhosUpNextShowsTheFieldWithItsOdds) {
  RaceScene s;
  s.racers[2].wins = 1;
  s.racers[2].losses = 9;
  s.FieldOfFirstFour();
  s.Keys(" W     L");  // welcome, W, four pages, the closing key, leave
  s.Visit();
  EXPECT_TRUE(s.Said("Scorch   Payoff: 9 - 1"));
  EXPECT_TRUE(s.Said("Nugget   Payoff: 2 - 1"));
  EXPECT_EQ(s.chatters, 1);
}

TEST(GameRaces, TheirMessagesFitWithTheLongestNamesAndOdds) {
  RaceScene s;
  for (int k = 1; k <= 4; ++k) {
    s.racers[k].name = "Wwwwww";  // six letters, the most the shipped data allows
    s.racers[k].losses = 32767;
  }
  s.caller.money = INT32_MAX;
  s.FieldOfFirstFour();
  // Who's up, embodying, a bet refused, then no bet and a field too tired to run.
  for (int k = 1; k <= 4; ++k) s.racers[k].stamina = 0;
  s.Keys(" W     CY 1RY 12000000000\r N ");
  s.Visit();
  EXPECT_TRUE(s.Said("Over the max betting limit!"));
  EXPECT_TRUE(s.Said("[1]Wwwwww   [2]Wwwwww   [3]Wwwwww   [4]Wwwwww"));
  ExpectMessagesFit(s);
}

TEST(GameRaces, ABetOf5OnA9To1WinnerTurns100Into140) {
  RaceScene s;
  s.caller.money = 100;
  s.racers[1].wins = 1;
  s.racers[1].losses = 9;
  s.racers[1].speed = 50;
  // Turn 1: Nugget makes a break for it, 45 steps, from 1 to the finish.
  s.FieldOfFirstFour({{10, 0}, {50, 44}});
  int32_t afterBet = -1;
  s.Keys(" RY 15\r");
  s.tk.tp.keyboard.SetPump([&] {
    if (afterBet < 0 && s.races.Field()[1].bet == 5) afterBet = s.caller.money;
    if (s.Lower().find("wins!") != std::string::npos && s.tk.tp.keyboard.Pending() == 0) s.Keys(" ");
  });
  s.Visit();
  EXPECT_EQ(afterBet, 95);
  EXPECT_EQ(s.caller.money, 140);
  EXPECT_TRUE(s.Said("Good choosin'!  You won 45!"));
  EXPECT_EQ(s.racers[1].wins, 2);
  EXPECT_EQ(s.racers[1].losses, 9);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(s.racers[k].losses, 1) << k;
  EXPECT_EQ(s.racers[5].losses, 0) << "not in the race";
  EXPECT_EQ(s.Screen().At(62, 10).ch, 229) << "the winner's marker at the finish";
  EXPECT_TRUE(s.Draws().Done());
}

TEST(GameRaces, BetLimits) {
  struct Case {
    int32_t money;
    const char* typed;
    const char* said;  // nullptr: the bet is taken
    const char* suggested;
  } cases[] = {
      {500, "500", nullptr, "(50 max):"},
      {500, "501", "You can't afford that much!", "(50 max):"},
      {2000000, "1000001", "Over the max betting limit!", "(200,000 max):"},
      {2000000, "1,000,000", nullptr, "(200,000 max):"},
      {500, "0", "Invalid Amount!", "(50 max):"},
      {500, "-20", "Invalid Amount!", "(50 max):"},
      {500, "abc", "Invalid Amount!", "(50 max):"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RaceScene s;
    s.caller.money = c.money;
    s.FieldOfFirstFour();
    s.racers[1].stamina = s.racers[2].stamina = s.racers[3].stamina = s.racers[4].stamina = 0;
    std::string shown;
    s.tk.tp.keyboard.SetPump([&] {
      std::string row = RowText(s.Screen(), 22);
      if (row.find("max):") != std::string::npos) shown = row;
    });
    // Bet on racer 3; a refused bet asks again, and N starts the race
    // without one (a field of worn-out racers: no winner, one MORE).
    s.Keys(std::string(" RY 3") + c.typed + "\r N ");
    s.Visit();
    EXPECT_NE(shown.find(c.suggested), std::string::npos) << shown;
    if (c.said) {
      EXPECT_TRUE(s.Said(c.said));
      EXPECT_EQ(s.caller.money, c.money);
    } else {
      EXPECT_EQ(s.races.Field()[3].bet, c.money - s.caller.money);
      EXPECT_GT(s.races.Field()[3].bet, 0);
    }
  }
}

TEST(GameRaces, Keys2And4PickRacers2And4) {
  for (char k : {'2', '4'}) {
    RaceScene s;
    s.FieldOfFirstFour();
    s.Keys(std::string(" CY ") + k + "L");
    s.Visit();
    EXPECT_EQ(s.races.embodied, k - '0');
  }
  RaceScene s;
  s.FieldOfFirstFour();
  s.Keys(" CY 5 L");
  s.Visit();
  EXPECT_EQ(s.races.embodied, 0);
  EXPECT_TRUE(s.Said("That chicken's not racing!"));
}

TEST(GameRaces, FourWornOutRacersEndWithNoWinnerAndNoChange) {
  RaceScene s;
  for (int k = 1; k <= 4; ++k) s.racers[k].stamina = 0;
  const bar::Chickens before = s.racers;
  s.FieldOfFirstFour();
  s.Keys(" RN ");
  s.Visit();
  EXPECT_EQ(s.races.Winner(), 0);
  EXPECT_NE(s.Lower().find("No one wins!  (That sucks!)"), std::string::npos) << s.Lower();
  for (int k = 1; k <= bar::kChickens; ++k) {
    EXPECT_EQ(s.racers[k].wins, before[k].wins);
    EXPECT_EQ(s.racers[k].losses, before[k].losses);
  }
  // Every corner shows the too-tired sign instead of a figure.
  EXPECT_EQ(RowText(s.Screen(), 3).substr(4, 3), "TOO");
  EXPECT_EQ(RowText(s.Screen(), 18).substr(72, 5), "TIRED") << RowText(s.Screen(), 18);
  EXPECT_EQ(s.redraws, 1);
}

TEST(GameRaces, ARacerWornOutMidRaceGetsTheWholeSignOverABlackFigure) {
  RaceScene s;
  s.racers[1].stamina = 1;
  s.racers[1].power = 24;  // decays by up to six levels at once
  // Racer 1 decays by six, one level off each part in turn; at racer 2's
  // turn its corner is redrawn and the line hangs up.
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.Draws({{10, 6}, {6, 5}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}});
  s.RaceOneAction();
  EXPECT_TRUE(s.races.Field()[1].Out());
  EXPECT_FALSE(s.races.Field()[2].Out());
  EXPECT_TRUE(s.Draws().Done());
  // The corner at (3, 3), columns 4 to 8: the wings' and legs' cells that
  // the sign does not cover show the figure at level 0, in black.
  const std::string corner = Pin(3, 4, " TOO ", ".GGG.") + Pin(4, 4, "TIRED", "GGGGG") + Pin(5, 4, "/ ! \\", "k.G.k");
  EXPECT_TRUE(ShowsPinned(corner, s.Screen()));
  EXPECT_TRUE(ShowsPinned(corner, s.tk.Caller()));
}

// The track after a turn, held cell for cell on both screens: Nugget
// breaks 3 steps (Random(3) = 2) and at Scorch's turn the markers are
// redrawn; Glowie, out from the start, shows its sign and no marker.
TEST(GameRaces, TheTrackAfterATurn) {
  RaceScene s;
  s.racers[3].stamina = 0;
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.Draws({{10, 0}, {3, 2}});
  s.RaceOneAction();
  EXPECT_TRUE(s.Draws().Done());
  EXPECT_TRUE(ShowsScreen("race_turn.screen", s.LocalAtHangUp()));
  EXPECT_TRUE(ShowsScreen("race_turn.screen", s.tk.Caller()));
}

// Five turns on both screens, held cell for cell: a turn draws only what
// changed (a marker that moved, a part that lost a level, the turn's line),
// and the caller's screen still shows the whole track as the sysop's does.
TEST(GameRaces, TheTrackAfterFiveTurnsDrawnOnlyWhereItChanged) {
  RaceScene s;
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.Draws({
      {10, 0}, {3, 2},                  // Nugget breaks 3 steps
      {10, 4}, {4, 0}, {6, 2},          // Scorch radiates Nugget: its body to level 1
      {10, 2}, {6, 5},                  // Glowie dashes 6 steps
      {10, 8}, {2, 1}, {4, 1},          // Blotch's acid blast sends Scorch back 0
      {10, 7}, {1, 0}, {4, 2}, {6, 0},  // Nugget's massive radiation: Glowie's head to level 1
  });
  std::vector<size_t> sentAt;  // the caller's bytes so far at each new turn's line
  std::string shown;
  s.tk.tp.keyboard.SetPump([&] {
    const std::string line = s.Lower().substr(13, 54);
    if (line == shown || line.find_first_not_of(' ') == std::string::npos) return;
    shown = line;
    sentAt.push_back(s.tk.line.sent.size());
    if (sentAt.size() == 5) s.HangUp();
  });
  s.Run([&] { s.races.Race(); });
  ASSERT_TRUE(s.Draws().Done());
  ASSERT_EQ(sentAt.size(), 5U);
  // A turn is its line and the racers drawn for the next one.
  for (size_t t = 1; t < sentAt.size(); ++t) EXPECT_LE(sentAt[t] - sentAt[t - 1], 200U) << "turn " << t + 1;

  const std::string track =
      // Nugget's corner, its body a level down; Scorch's whole.
      Pin(3, 4, "  ^  ", "..R..") + Pin(4, 4, "- O -", "R.r.R") + Pin(5, 4, "/   \\", "R...R") +
      Pin(3, 73, "  ^  ", "..R..") + Pin(4, 73, "- O -", "R.R.R") + Pin(5, 73, "/   \\", "R...R") +
      // Glowie's head a level down.
      Pin(17, 4, "  ^  ", "..r..") + Pin(18, 4, "- O -", "R.R.R") +
      // The markers at 16 + progress: 4, 1, 7 and 1.
      Pin(10, 16, "    \u03c3 ", "....b.") + Pin(11, 16, " \u03c3 ", ".g.") + Pin(12, 16, "       \u03c3 ", ".......c.") +
      Pin(13, 16, " \u03c3 ", ".r.") +
      Pin(18, 14, "      MASSIVE RADIATION! Glowie loses 1 stamina!      ",
          "......" + std::string(19, 'R') + std::string(7, 'W') + std::string(6, 'B') + "Y" + std::string(9, 'B') +
              "......");
  const ScreenSource local = s.LocalAtHangUp();
  EXPECT_TRUE(ShowsPinned(track, local));
  EXPECT_TRUE(ShowsPinned(track, s.tk.Caller()));
  CallerScreen& caller = s.tk.Caller();
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) {
      const ScreenCell cell = local.cell(col, row);
      ASSERT_EQ(static_cast<uint8_t>(caller.RowText(row)[static_cast<size_t>(col - 1)]), cell.ch)
          << "column " << col << ", row " << row;
      ASSERT_EQ(caller.ColourAt(col, row), cell.colour) << "column " << col << ", row " << row;
    }
}

TEST(GameRaces, AnOutRacerIsNeverTheTarget) {
  RaceScene s;
  s.racers[3].stamina = 0;  // Glowie is out from the start
  s.FieldOfFirstFour();
  s.races.PickRacers();
  // Nugget's acid blast: its range, then a target drawn until it is neither
  // Nugget nor out: Glowie (3) is drawn again, Scorch (2) is hit.
  s.Draws({{10, 8}, {2, 0}, {4, 2}, {4, 1}});
  s.RaceOneAction();
  EXPECT_TRUE(s.Draws().Done());
  // The lower game line, columns 14 to 67, with the names in white.
  const std::string text = "Nugget shoots an ACID BLAST at Scorch! Back 0 spaces!";
  const std::string line =
      Pin(18, 14, text + " ",
          "WWWWWWW" + std::string(24, 'B') + "WWWWWW" + std::string(7, 'B') + "Y" + std::string(8, 'B') + ".");
  EXPECT_TRUE(ShowsPinned(line, s.Screen()));
  EXPECT_TRUE(ShowsPinned(line, s.tk.Caller()));
}

TEST(GameRaces, TenChickensOfOneNameStillMakeFourRacers) {
  RaceScene s;
  for (int k = 1; k <= bar::kChickens; ++k) s.racers[k].name = "Twin";
  s.Draws({{10, 6}, {10, 6}, {10, 2}, {10, 6}, {10, 2}, {10, 9}, {10, 0}});
  s.races.PickRacers();
  EXPECT_EQ(s.races.Field()[1].chicken, 7);
  EXPECT_EQ(s.races.Field()[2].chicken, 3);
  EXPECT_EQ(s.races.Field()[3].chicken, 10);
  EXPECT_EQ(s.races.Field()[4].chicken, 1);
  EXPECT_TRUE(s.Draws().Done());
}

TEST(GameRaces, StaminaIsHeldToThreeLevels) {
  struct Case {
    int16_t stamina;
    int level;
  } cases[] = {{0, 0}, {3, 3}, {255, 3}, {4, 3}, {256, 0}, {-1, 3}};
  for (const Case& c : cases) {
    RaceScene s;
    s.racers[1].stamina = c.stamina;
    s.FieldOfFirstFour();
    s.races.PickRacers();
    for (int p : s.races.Field()[1].parts) EXPECT_EQ(p, c.level) << c.stamina;
  }
}

// One turn of racer 1 with its action drawn; the others keep their places.
struct TurnCase {
  const char* what;
  std::vector<Draw> draws;  // after the four of the field
  int progress1, progress2;
  const char* lower;
};

TEST(GameRaces, EveryAction) {
  const TurnCase cases[] = {
      {"break", {{10, 9}, {3, 2}}, 4, 1, "Nugget makes a break for it! 3 steps!"},
      {"dash", {{10, 3}, {6, 5}}, 7, 1, "Nugget makes a mad dash! 6 steps!"},
      // acid: power 4 gives Random(2); Scorch is drawn after racer 1 itself
      {"acid", {{10, 8}, {2, 1}, {4, 0}, {4, 1}}, 1, 1, "Nugget shoots an ACID BLAST at Scorch! Back 0 spaces!"},
      {"radiation", {{10, 4}, {4, 2}, {6, 0}}, 1, 1, "Nugget radiates toward Glowie! Stamina Lost!"},
      {"decay", {{10, 6}, {1, 0}, {6, 3}}, 1, 1, "Nugget decays a bit..."},
      {"massive radiation", {{10, 7}, {1, 0}, {4, 3}, {6, 5}}, 1, 1, "MASSIVE RADIATION! Blotch loses 1 stamina!"},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaceScene s;
    s.racers[1].stamina = 1;
    s.racers[2].stamina = s.racers[3].stamina = s.racers[4].stamina = 1;
    s.FieldOfFirstFour();
    s.races.PickRacers();
    s.Draws(c.draws);
    EXPECT_EQ(s.RaceOneAction(), 0);
    EXPECT_EQ(s.races.Field()[1].progress, c.progress1);
    EXPECT_EQ(s.races.Field()[2].progress, c.progress2);
    EXPECT_NE(s.announced.find(c.lower), std::string::npos) << s.announced;
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(GameRaces, TheLevelsTheActionsTake) {
  RaceScene s;
  s.racers[1].power = 8;  // decay Random(2), massive radiation Random(2)
  s.FieldOfFirstFour();
  s.races.PickRacers();
  auto& f = s.races.Field();
  // Racer 1 decays by 2: part 4 is drawn, then part 4 again, now at 1.
  s.Draws({{10, 6}, {2, 1}, {6, 3}, {6, 3}});
  s.RaceOneAction();
  EXPECT_EQ(f[1].parts[3], 0);
  for (int p : {0, 1, 2, 4, 5}) EXPECT_EQ(f[1].parts[static_cast<size_t>(p)], 2);
}

TEST(GameRaces, ARacerWornOutMidDecayStopsBeingDrawnFrom) {
  RaceScene s;
  s.racers[1].power = 8;  // decay of Random(2) + 1 levels
  s.FieldOfFirstFour();
  s.races.PickRacers();
  auto& f = s.races.Field();
  f[1].parts = {0, 0, 0, 1, 0, 0};
  // Two levels to take and one left: a part at 0 is drawn again, the last
  // level goes, and no level is looked for in a racer that has none.
  s.Draws({{10, 6}, {2, 1}, {6, 0}, {6, 3}});
  s.RaceOneAction();
  EXPECT_TRUE(f[1].Out());
  EXPECT_TRUE(s.Draws().Done());
}

TEST(GameRaces, AProgressPastAByteStillFinishes) {
  RaceScene s;
  s.racers[1].speed = 400;
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.Draws({{10, 0}, {400, 299}});  // 300 steps: 301 would be 45 in a byte
  s.RaceOneAction();
  EXPECT_EQ(s.races.Field()[1].progress, 301);
  EXPECT_EQ(s.races.Winner(), 1);
  EXPECT_EQ(s.Screen().At(62, 10).ch, 229);
}

TEST(GameRaces, AnAcidBlastKeepsTheTargetOnTheTrack) {
  RaceScene s;
  s.racers[1].power = 9;  // Random(4)
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.races.Field()[2].progress = 3;
  s.Draws({{10, 8}, {4, 3}, {4, 1}});  // 4 back, on a racer at 3
  s.RaceOneAction();
  EXPECT_EQ(s.races.Field()[2].progress, 1);
  EXPECT_NE(s.announced.find("Back 2 spaces!"), std::string::npos) << s.announced;
}

TEST(GameRaces, ANegativeSpeedOrPowerDrawsNothing) {
  RaceScene s;
  s.racers[1].speed = -4;
  s.racers[1].power = -9;
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.Draws({{10, 0}});  // a break of Random(-4) + 1: one step, no draw
  s.RaceOneAction();
  EXPECT_EQ(s.races.Field()[1].progress, 2);
}

TEST(GameRaces, TheEmbodiedRacerIsSteered) {
  struct Case {
    const char* what;
    char key;
    std::vector<Draw> draws;
    const char* lower;
  } cases[] = {
      {"run", 'r', {{10, 5}, {4, 0}, {3, 1}, {3, 2}}, "makes a break for it! 3 steps!"},
      {"attack, radiation", 'A', {{10, 0}, {4, 1}, {4, 0}, {4, 2}, {6, 0}}, "radiates toward Glowie!"},
      {"attack, massive", 'A', {{10, 0}, {4, 0}, {4, 2}, {1, 0}, {4, 3}, {6, 0}}, "MASSIVE RADIATION! Blotch loses 1"},
      {"attack, acid", 'x', {{10, 0}, {4, 0}, {4, 3}, {2, 0}, {4, 1}}, "ACID BLAST at Scorch! Back 0"},
      {"the decay overrides any key", 'R', {{10, 0}, {4, 3}, {1, 0}, {6, 0}}, "Nugget decays a bit..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaceScene s;
    s.FieldOfFirstFour();
    s.races.PickRacers();
    s.races.embodied = 1;
    s.Draws(c.draws);
    s.Keys(std::string(1, c.key));
    s.RaceOneAction();
    EXPECT_NE(s.announced.find(c.lower), std::string::npos) << s.announced;
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(GameRaces, TheLastRacerStandingOnlyRunsEvenWhenEmbodied) {
  RaceScene s;
  for (int k = 2; k <= 4; ++k) s.racers[k].stamina = 0;
  s.racers[1].speed = 45;
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.races.embodied = 1;
  // Random(4) instead of Random(10), the move key read, and no override.
  s.Draws({{4, 1}, {45, 44}});
  s.Keys("A ");
  s.Run([&] { s.races.Race(); });
  EXPECT_EQ(s.races.Winner(), 1);
  EXPECT_TRUE(s.Draws().Done());
}

TEST(GameRaces, AHangUpMidRaceEndsTheVisit) {
  RaceScene s;
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.tk.line.carrier = false;
  EXPECT_EQ(s.Run([&] { s.races.Race(); }), 0);
  EXPECT_TRUE(s.Draws().Done()) << "no turn was played";
}

TEST(GameRaces, TheCountsStopAtTheTopOfTheirRange) {
  RaceScene s;
  s.racers[1].wins = INT16_MAX;
  s.racers[2].losses = INT16_MAX;
  s.FieldOfFirstFour();
  s.races.PickRacers();
  games::RecordResult(s.racers, s.races.Field(), 1);
  EXPECT_EQ(s.racers[1].wins, INT16_MAX);
  EXPECT_EQ(s.racers[2].losses, INT16_MAX);
  EXPECT_EQ(s.racers[3].losses, 1);
}

TEST(GameRaces, ABigPayoutStopsAtTheTopOfTheMoney) {
  RaceScene s;
  s.caller.money = 2000000;
  s.racers[1].wins = 1;
  s.racers[1].losses = 32767;
  s.racers[1].speed = 50;
  s.FieldOfFirstFour({{10, 0}, {50, 44}});
  s.Keys(" RY 11000000\r");
  s.tk.tp.keyboard.SetPump([&] {
    if (s.Lower().find("wins!") != std::string::npos && s.tk.tp.keyboard.Pending() == 0) s.Keys(" ");
  });
  s.Visit();
  EXPECT_EQ(s.caller.money, INT32_MAX);
  EXPECT_TRUE(s.Said("You won 2,147,483,647!"));
  ExpectMessagesFit(s);
}

TEST(GameRaces, StatsShowTheTenChickens) {
  RaceScene s;
  s.racers[7].wins = 1234;
  s.FieldOfFirstFour();
  s.Keys(" S L");
  s.Visit();
  EXPECT_EQ(s.sections, std::vector<std::string>{"MCRSTAT"});
  EXPECT_NE(RowText(s.Screen(), 17).find("Rascal       1,234"), std::string::npos) << RowText(s.Screen(), 17);
  EXPECT_EQ(s.redraws, 1);
}

// A turn's pause on the manual clock: 75 hundredths, lasting 76 (it ends
// once more than 75 have gone). Nugget breaks 1 step, Scorch 50 to the
// finish: two turns, and nothing else in the race waits.
TEST(GameRaces, ATurnTakesItsPauseOnTheClock) {
  RaceScene s;
  s.racers[2].speed = 50;
  s.FieldOfFirstFour();
  s.races.PickRacers();
  s.Draws({{10, 0}, {3, 0}, {10, 0}, {50, 49}});
  s.Keys(" ");
  s.Run([&] { s.races.Race(); });
  EXPECT_TRUE(s.Draws().Done());
  EXPECT_EQ(s.racers[2].wins, 1);
  EXPECT_EQ(s.tk.tp.clock.TotalWaitedMs(), 2 * 76 * 10);
}

}  // namespace
}  // namespace kiv::test
