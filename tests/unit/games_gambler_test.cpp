// Tamsel's table on a scene without a world: the antes and their caps, the
// dice, Indian Poker, and the bottle pyramid with its wobbling aim.
#include <gtest/gtest.h>

#include "bar/Cast.h"
#include "games/Bottles.h"
#include "games/Cards.h"
#include "games/Games.h"
#include "support/ExpectedScreen.h"
#include "support/FakeScene.h"
#include "support/MessageFit.h"

namespace kiv::test {
namespace {

// Every message the scene was given fits the message line, page by page.
void ExpectMessagesFit(const FakeScene& s) {
  for (const std::string& text : s.said) EXPECT_EQ(MessageOverrun(text), "") << text;
}

constexpr int kTamsel = bar::who::kTamsel;

struct TableScene : FakeScene {
  int Play(std::string_view keys) {
    Keys(keys);
    return Run([&] { games::GamblersTable(*this, *this, *this); });
  }
  std::string Prompt() { return RowText(Screen(), 22); }
};

TEST(GameGambler, DecliningSendsHerAwayForTheDay) {
  TableScene s;
  s.Play("N");
  EXPECT_EQ(s.Present(kTamsel), 0);
  EXPECT_TRUE(s.Said("Regular 5 has gone home."));
}

TEST(GameGambler, AnteCapsAtMoney30000) {
  struct Case {
    char game;
    const char* typed;
    const char* shown;
    const char* said;
  } cases[] = {
      {'D', "10001", "(10,000 max):", "You can't afford that much|1/2 Gold or 10,000 is max!"},
      {'I', "15001", "(15,000 max):", "You can't afford that much|1/2 Gold or 100,000 is max!"},
      {'D', "0", "(10,000 max):", "Invalid Amount!"},
      {'I', "-3", "(15,000 max):", "Invalid Amount!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TableScene s;
    s.caller.money = 30000;
    std::string shown;
    s.tk.tp.keyboard.SetPump([&] {
      if (s.Prompt().find("max):") != std::string::npos) shown = s.Prompt();
    });
    s.Play(std::string("Y") + c.game + c.typed + "\r ");
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_TRUE(s.Said(c.said));
    EXPECT_EQ(s.caller.money, 30000);
    ExpectMessagesFit(s);
  }
}

TEST(GameGambler, DiceWinOnTheRightGuess) {
  struct Case {
    char guess;
    int32_t after;
  } cases[] = {{' ', 30000 - 1000 + 1500}, {'S', 30500}, {'H', 29000}, {'l', 29000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guess);
    TableScene s;
    s.caller.money = 30000;
    s.Present(kTamsel) = 1;
    s.Draws({{6, 2}, {6, 3}, {6, 4}, {6, 1}});  // she rolls 3 and 4, the player 5 and 2
    s.Play(std::string("YD1000\r ") + c.guess + " ");
    EXPECT_EQ(s.caller.money, c.after);
    EXPECT_EQ(s.Present(kTamsel), 1) << "she stays at her table after a game";
    EXPECT_TRUE(s.Said(c.after > 30000 ? "You win 1,500!" : "You Lose!  Hah!"));
    ExpectMessagesFit(s);
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(GameGambler, DiceHigherAndLower) {
  TableScene s;
  s.caller.money = 30000;
  s.Draws({{6, 0}, {6, 0}, {6, 5}, {6, 5}});  // 1 and 1 against 6 and 6
  s.Play("YD2000\r H ");
  EXPECT_EQ(s.caller.money, 31000);
}

TEST(GameGambler, PokerCards) {
  struct Case {
    const char* what;
    std::vector<Draw> draws;
    int32_t after;
    const char* said;
  } cases[] = {
      {"Queen against Queen loses", {{52, 11}, {52, 24}}, 29000, "Heh.  I win!  :b"},
      {"Ace beats King", {{52, 12}, {52, 26}}, 30000, "Wow!  You won!  What luck!  (1,000!)"},
      {"the same card is drawn again", {{52, 12}, {52, 12}, {52, 25}}, 29000, "Heh.  I win!  :b"},
      {"two against Ace", {{52, 0}, {52, 40}}, 29000, "Heh.  I win!  :b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableScene s;
    s.caller.money = 30000;
    s.Present(kTamsel) = 1;
    s.Draws(c.draws);
    s.Play("YI1000\r  ");
    EXPECT_EQ(s.caller.money, c.after);
    EXPECT_EQ(s.Present(kTamsel), 1) << "she stays at her table after a game";
    EXPECT_TRUE(s.Said(c.said));
    EXPECT_TRUE(s.Draws().Done());
    ExpectMessagesFit(s);
  }
}

TEST(GameGambler, CardTexts) {
  EXPECT_EQ(games::CardText(1), "`%A`$\x04");
  EXPECT_EQ(games::CardText(23), "`%10`0\x05");
  EXPECT_EQ(games::CardText(37), "`%J`@\x03");
  EXPECT_EQ(games::CardText(52), "`%K`7\x06");
  EXPECT_EQ(games::CardValue(40), 14);
  EXPECT_EQ(games::CardValue(39), 13);
}

// Bottles: the throw comes once the aim has shaken for `steps` steps, each
// step's jitter scripted to leave the aim where it is.
struct BottleScene : TableScene {
  void Shake(int steps, std::vector<Draw> knocks) {
    std::vector<Draw> d;
    for (int i = 0; i < steps; ++i) d.insert(d.end(), {{2, 0}, {3, 0}, {2, 0}, {2, 0}});
    d.insert(d.end(), knocks.begin(), knocks.end());
    Draws(d);
    tk.tp.keyboard.SetPump([this, steps] {
      if (tk.tp.keyboard.Pending() > 0) return;
      if (ticks == steps && !thrown) {
        thrown = true;
        Keys(" ");
      } else if (RowText(Screen(), 18).find("[MORE]") != std::string::npos) {
        Keys(" ");
      }
    });
  }
  bool thrown = false;
};

std::vector<Draw> NoNeighbours() { return std::vector<Draw>(8, {5, 0}); }

TEST(GameBottles, PriceAndValue) {
  struct Case {
    int32_t money;
    const char* asked;
    int32_t after;  // one bottle down
  } cases[] = {{999, "Wanna try for 10?", 999 - 10 + 1}, {150000, "Wanna try for 1,500?", 150000 - 1500 + 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    BottleScene s;
    s.caller.money = c.money;
    s.Present(kTamsel) = 1;
    s.Shake(22, NoNeighbours());
    s.Play("YB  Y");
    EXPECT_EQ(s.Present(kTamsel), 1) << "she stays at her table after a game";
    EXPECT_TRUE(s.Said(c.asked));
    EXPECT_EQ(s.caller.money, c.after);
    EXPECT_TRUE(s.Said("You hit 1 bottles!"));
    ExpectMessagesFit(s);
    EXPECT_EQ(s.sections, std::vector<std::string>{"BOTTLES"});
    EXPECT_EQ(s.ticks, 22) << "the bar clock ticks on every wobble step";
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(GameBottles, DecliningOrShortOfMoney) {
  TableScene s;
  s.Play("YB  N");
  EXPECT_EQ(s.chatters, 1);
  TableScene poor;
  poor.caller.money = 5;
  poor.Play("YB  Y");
  EXPECT_TRUE(poor.Said("You can't afford that much!"));
  EXPECT_EQ(poor.caller.money, 5);
}

TEST(GameBottles, KnockingDownAndOnToTheNeighbours) {
  TableScene s;
  games::BottlePyramid p(s, s);
  p.Build();
  EXPECT_EQ(p.Bottles(), 100);
  EXPECT_TRUE(p.BottleAt(38, 7));
  EXPECT_FALSE(p.BottleAt(37, 7));
  EXPECT_TRUE(p.BottleAt(29, 16) && p.BottleAt(47, 16));
  // The first neighbour, to the right, falls too; its own neighbours do not.
  std::vector<Draw> d{{5, 2}};
  auto none = NoNeighbours();
  d.insert(d.end(), none.begin(), none.end());
  d.insert(d.end(), 7, {5, 0});
  s.Draws(d);
  p.aimX = 38;
  p.aimY = 11;
  EXPECT_EQ(p.Throw(), 2);
  EXPECT_FALSE(p.BottleAt(38, 11));
  EXPECT_FALSE(p.BottleAt(39, 11));
  EXPECT_EQ(s.Screen().At(39, 11).ch, ' ');
  EXPECT_EQ(s.Screen().At(40, 11).ch, 234);
  EXPECT_TRUE(s.Draws().Done());
  // An empty cell beside bottles knocks nothing down, and draws nothing.
  p.aimX = 37;
  p.aimY = 7;
  EXPECT_EQ(p.Throw(), 0);
  EXPECT_EQ(p.Bottles(), 98);
}

TEST(GameBottles, TheAimNeverLeavesItsBox) {
  TableScene s;
  games::BottlePyramid p(s, s);
  std::vector<Draw> d;
  for (int i = 0; i < 15; ++i) d.insert(d.end(), {{2, 0}, {3, 2}, {2, 0}, {2, 1}});  // right and down
  for (int i = 0; i < 15; ++i) d.insert(d.end(), {{2, 1}, {3, 2}, {2, 1}, {2, 1}});  // left and up
  s.Draws(d);
  int maxX = 0, maxY = 0, minX = 99, minY = 99;
  for (int i = 0; i < 30; ++i) {
    p.Jitter();
    maxX = std::max(maxX, p.aimX), maxY = std::max(maxY, p.aimY);
    minX = std::min(minX, p.aimX), minY = std::min(minY, p.aimY);
  }
  EXPECT_EQ(maxX, 50);
  EXPECT_EQ(maxY, 17);
  EXPECT_EQ(minX, 26);
  EXPECT_EQ(minY, 5);
}

TEST(GameBottles, AByteThatIsNoKeyLeavesTheAimShaking) {
  for (const std::string& bytes : {std::string("\x0e"), std::string("\x1b[H"), std::string("\x1b[5~")}) {
    SCOPED_TRACE(bytes.substr(bytes.size() - 1));
    BottleScene s;
    s.Shake(24, NoNeighbours());
    // The stray byte comes at the twenty-first step, the throw at the 24th.
    bool strayed = false;
    s.tk.tp.keyboard.SetPump([&] {
      if (s.tk.tp.keyboard.Pending() > 0) return;
      if (s.ticks == 21 && !strayed) {
        strayed = true;
        s.tk.line.Queue(bytes);
      }
      if (s.ticks == 24 && !s.thrown) {
        s.thrown = true;
        s.Keys(" ");
      } else if (RowText(s.Screen(), 18).find("[MORE]") != std::string::npos) {
        s.Keys(" ");
      }
    });
    s.Play("YB  Y");
    EXPECT_EQ(s.ticks, 24);
    EXPECT_TRUE(s.Said("You hit 1 bottles!"));
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(GameBottles, TheAimStartsAt38_11AndKeysTypedAheadNeverThrow) {
  BottleScene s;
  s.Shake(22, NoNeighbours());  // its draws; the keys come from the pump below
  std::string atStart = "never looked at";
  // The aim over the pyramid, a bottle on either side.
  const std::string aim = Pin(11, 37, "ΩoΩ", "CWC");
  s.tk.tp.keyboard.SetPump([&] {
    if (s.ticks == 0 && RowText(s.Screen(), 18).find("shaky hands") != std::string::npos && atStart == "never looked at")
      atStart = ExpectedScreen::Parse(aim).Compare(SourceOf(s.Screen())) +
                ExpectedScreen::Parse(aim).Compare(SourceOf(s.tk.Caller()));
    if (s.tk.tp.keyboard.Pending() > 0) return;
    if (s.ticks == 22 && !s.thrown) {
      s.thrown = true;
      s.Keys(" ");
    } else if (RowText(s.Screen(), 18).find("[MORE]") != std::string::npos) {
      s.Keys(" ");
    }
  });
  s.Play("YB  Y   ");  // three blanks typed while the pyramid is drawn
  EXPECT_EQ(atStart, "");
  EXPECT_EQ(s.ticks, 22) << "the keys typed ahead were thrown away";
  EXPECT_TRUE(s.Draws().Done());
}

TEST(GameBottles, AHangUpWhileTheAimShakesEndsTheVisit) {
  BottleScene s;
  s.Shake(25, {});
  s.tk.tp.keyboard.SetPump([&] {
    if (s.ticks == 24) s.tk.line.carrier = false;
  });
  EXPECT_EQ(s.Play("YB  Y"), 0);
  EXPECT_EQ(s.ticks, 24);
}

// The pyramid and the aim after one wobble step to (40, 12), held cell
// for cell on both screens just before the throw.
TEST(GameBottles, ThePyramidAndTheAimAfterAStep) {
  BottleScene s;
  std::vector<Draw> d = {{2, 0}, {3, 2}, {2, 0}, {2, 1}};  // x + 2, y + 1
  for (int i = 1; i < 22; ++i) d.insert(d.end(), {{2, 0}, {3, 0}, {2, 0}, {2, 0}});
  for (const Draw& n : NoNeighbours()) d.push_back(n);
  s.Draws(d);
  std::string held = "never looked at";
  s.tk.tp.keyboard.SetPump([&] {
    if (s.tk.tp.keyboard.Pending() > 0) return;
    if (s.ticks == 22 && !s.thrown) {
      held = ExpectedScreen::Load(ScreenFile("bottles_aim.screen")).Compare(SourceOf(s.Screen())) +
             ExpectedScreen::Load(ScreenFile("bottles_aim.screen")).Compare(SourceOf(s.tk.Caller()));
      s.thrown = true;
      s.Keys(" ");
    } else if (RowText(s.Screen(), 18).find("[MORE]") != std::string::npos) {
      s.Keys(" ");
    }
  });
  s.Play("YB  Y");
  EXPECT_EQ(held, "");
  EXPECT_TRUE(s.Said("You hit 1 bottles!"));
  EXPECT_TRUE(s.Draws().Done());
}

// A throw's pauses on the manual clock, each lasting one hundredth more
// than asked: twenty wobble steps of 3, then steps of 6 until the key (two
// here), and 2 for the one bottle knocked down.
TEST(GameBottles, AThrowTakesItsPausesOnTheClock) {
  BottleScene s;
  s.Shake(22, NoNeighbours());
  s.Play("YB  Y");
  EXPECT_TRUE(s.Said("You hit 1 bottles!"));
  EXPECT_EQ(s.tk.tp.clock.TotalWaitedMs(), (20 * 4 + 2 * 7 + 3) * 10);
}

}  // namespace
}  // namespace kiv::test
