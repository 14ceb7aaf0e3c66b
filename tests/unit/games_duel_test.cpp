// The light-cycle duel on a scene without a world: the stake, the ticks with
// keys tied to tick numbers, the bar's steering, the crash marks, the payout.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "games/Arena.h"
#include "games/LightCycles.h"
#include "games/TickPacer.h"
#include "bar/BarWriter.h"
#include "support/ExpectedScreen.h"
#include "support/FakeScene.h"
#include "support/MessageFit.h"

namespace kiv::test {
namespace {

// Every message the scene was given fits the message line, page by page.
void ExpectMessagesFit(const FakeScene& s) {
  for (const std::string& text : s.said) EXPECT_EQ(MessageOverrun(text), "") << text;
}

using games::Arena;
using games::Cycle;
using games::DuelEnd;
using games::Heading;
using games::CycleDuel;

// A duel played through the scene, the keys of each tick handed in just
// before it; the MORE after the result is answered when it shows.
struct DuelScene : FakeScene {
  DuelScene() {
    tk.tp.keyboard.SetPump([this] {
      if (RowText(Screen(), 12).find("[MORE]") != std::string::npos && tk.tp.keyboard.Pending() == 0 &&
          !moreAnswered) {
        moreAnswered = true;
        tk.tp.keyboard.Push(' ');
      }
    });
  }
  int Play(std::string_view opening, std::map<int, std::string> keysAt = {}) {
    Keys(opening);
    duel.beforeTick = [this, keysAt](int tick) {
      if (auto k = keysAt.find(tick); k != keysAt.end()) Keys(k->second);
    };
    return Run([&] { duel.Play(); });
  }
  CycleDuel duel{*this, *this, *this};
  bool moreAnswered = false;
};

// The keys that box the bar's cycle in at (44, 11): the player runs along
// row 9, comes down at column 44 and round (45, 11) back along row 12. The
// bar meets the closed end with both sides blocked, draws, and crashes.
const std::map<int, std::string> kBoxIn = {{1, "8"},  {2, "8"},  {3, "4"},  {35, "2"},
                                           {36, "6"}, {37, "2"}, {38, "2"}, {39, "4"}};

TEST(GameDuel, StakeLimits) {
  struct Case {
    const char* what;
    int32_t money;
    const char* typed;
    const char* said;
  } cases[] = {
      {"1 with money 1", 1, "1\r", "You can't afford that much"},
      {"0", 1000, "0\r", "Invalid Amount!"},
      {"above the cap", 300000, "100001\r", "You can't afford that much"},
      {"above half the money", 1000, "501\r", "You can't afford that much"},
      {"negative", 1000, "-5\r", "Invalid Amount!"},
      {"text", 1000, "lots\r", "Invalid Amount!"},
      {"ten digits", 1000, "9999999999\r", "Invalid Amount!"},
      {"ten digits that fit", 300000, "1234567890\r", "You can't afford that much"},
      {"hexadecimal too big", 1000, "$FFFF\r", "You can't afford that much"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuelScene s;
    s.caller.money = c.money;
    s.Play(std::string("Y") + c.typed + " ");  // a key for the message's second page
    EXPECT_TRUE(s.Said(c.said)) << s.MessageLine();
    EXPECT_EQ(s.caller.money, c.money) << "a refused stake takes nothing";
    EXPECT_TRUE(s.sections.empty()) << "no arena for a refused stake";
    ExpectMessagesFit(s);
  }
}

TEST(GameDuel, TheMaximumShownIsHalfTheMoneyUpToTheCap) {
  struct Case {
    int32_t money;
    const char* shown;
    int fieldCol;  // 50 plus the digits of the maximum
  } cases[] = {{300000, "(100,000 max):", 56}, {1, "(0 max):", 51}, {999, "(499 max):", 53}};
  for (const Case& c : cases) {
    DuelScene s;
    s.caller.money = c.money;
    std::string prompt;
    PcColour field{};
    s.tk.tp.keyboard.SetPump([&] {
      if (!prompt.empty() || RowText(s.Screen(), 22).find("max):") == std::string::npos) return;
      prompt = RowText(s.Screen(), 22);
      field = ColourAt(s.Screen(), c.fieldCol, 22);
    });
    s.Play("Yx\r ");
    EXPECT_NE(prompt.find(c.shown), std::string::npos) << prompt;
    EXPECT_EQ(prompt.substr(static_cast<size_t>(c.fieldCol - 1), 1), std::string(c.shown).substr(1, 1))
        << "the editor, pre-filled with the maximum: " << prompt;
    EXPECT_EQ(field.bg, 1);
    EXPECT_EQ(field.fg, 15);
  }
}

TEST(GameDuel, DecliningGivesTheCommonAnswer) {
  DuelScene s;
  s.Play("N");
  EXPECT_EQ(s.chatters, 1);
  EXPECT_EQ(s.caller.money, 1000);
}

TEST(GameDuel, WithNoKeyThePlayerDiesAtTick37OnTheBarsTrail) {
  DuelScene s;
  s.duel.StartArena();
  DuelEnd end = DuelEnd::Going;
  while (end == DuelEnd::Going && s.duel.Ticks() < 500) end = s.duel.Step(std::nullopt);
  EXPECT_EQ(end, DuelEnd::PlayerCrashed);
  EXPECT_EQ(s.duel.Ticks(), 37);
  EXPECT_EQ(s.duel.Player().x, 39);
  EXPECT_EQ(s.duel.Player().y, 11);
  // They met head on: both were in (40, 11) at tick 36 without a crash.
  EXPECT_EQ(s.duel.Bars().x, 40);
  const auto& screen = s.Screen();
  EXPECT_EQ(screen.At(40, 11).ch, 249);
  EXPECT_EQ(screen.At(38, 11).ch, 222);
  EXPECT_EQ(screen.At(39, 10).ch, 250);
  EXPECT_EQ(screen.At(39, 12).ch, 223);
  EXPECT_EQ(ColourAt(screen, 39, 12).fg, 4);
  EXPECT_EQ(screen.At(41, 11).ch, 219) << "the player's trail";
  EXPECT_EQ(ColourAt(screen, 41, 11).fg, 11);
  EXPECT_EQ(ColourAt(screen, 37, 11).fg, 13) << "the bar's trail";
  EXPECT_TRUE(s.Draws().Done()) << "the bar never turned, so it drew nothing";
}

// Ticks on the caller's line: the cycle drawn last goes first, its colour
// still on and its cell next to the cursor, so a tick takes at most 20
// bytes; the caller's screen shows the trails as the sysop's does, the
// player's cycle on top where both entered one cell (tick 36).
TEST(GameDuel, TicksReachTheCallersScreenInTwentyBytesOrLess) {
  struct Run {
    const char* what;
    std::map<int, uint8_t> keys;
  } runs[] = {{"head on", {}},
              // Up to row 9, along it, down to row 11 at column 59 and along
              // it again toward the bar.
              {"the player turning", {{1, bar::dir::kUp}, {2, bar::dir::kUp}, {3, bar::dir::kLeft},
                                      {20, bar::dir::kDown}, {22, bar::dir::kLeft}}}};
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    DuelScene s;
    s.duel.StartArena();
    s.tk.line.TakeSent();
    DuelEnd end = DuelEnd::Going;
    while (end == DuelEnd::Going && s.duel.Ticks() < 36) {
      const auto k = r.keys.find(s.duel.Ticks() + 1);
      end = s.duel.Step(k == r.keys.end() ? std::nullopt : std::optional<uint8_t>(k->second));
      const size_t bytes = s.tk.line.TakeSent().size();
      // The first tick here follows the arena's picture, not a tick.
      if (s.duel.Ticks() > 1) {
        EXPECT_LE(bytes, 20U) << "tick " << s.duel.Ticks();
      }
    }
    ASSERT_EQ(end, DuelEnd::Going);
    CallerScreen& caller = s.tk.Caller();
    for (int row = 1; row <= 24; ++row) {
      ASSERT_EQ(caller.RowText(row), RowText(s.Screen(), row)) << "row " << row;
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(caller.ColourAt(col, row), ColourAt(s.Screen(), col, row)) << "column " << col << ", row " << row;
    }
    EXPECT_EQ(caller.ColourAt(s.duel.Bars().x - 1, 11).fg, 13) << "the bar's trail";
    EXPECT_EQ(caller.ColourAt(s.duel.Player().x, s.duel.Player().y).fg, 11) << "the player's cycle";
    EXPECT_EQ(static_cast<uint8_t>(caller.RowText(s.duel.Player().y)[static_cast<size_t>(s.duel.Player().x - 1)]), 219);
  }
}

TEST(GameDuel, AReversalOrAKeyThatSteersNowhereLosesAtOnce) {
  struct Case {
    const char* what;
    uint8_t key;
    int x;
  } cases[] = {{"reversal", bar::dir::kRight, 73}, {"a letter", 'X', 72}, {"an arrow key", 4, 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuelScene s;
    s.duel.StartArena();
    for (int t = 1; t < 5; ++t) ASSERT_EQ(s.duel.Step(std::nullopt), DuelEnd::Going);
    EXPECT_EQ(s.duel.Step(c.key), DuelEnd::PlayerCrashed);
    EXPECT_EQ(s.duel.Player().x, c.x);
  }
}

TEST(GameDuel, TheBarsCycleTurnsWithoutADrawWhenOneSideIsFree) {
  struct Case {
    const char* what;
    Cycle at;
    std::vector<std::pair<int, int>> blocked;
    std::optional<int> draw;  // Random(50), when one is made
    Heading turns;
  } cases[] = {
      {"ahead free", {10, 10, Heading::Right}, {{10, 9}, {10, 11}}, {}, Heading::Right},
      {"up the left wall", {4, 2, Heading::Up}, {}, {}, Heading::Right},
      {"positive side blocked first", {10, 10, Heading::Right}, {{11, 10}, {10, 13}}, {}, Heading::Up},
      {"negative side blocked first", {10, 10, Heading::Down}, {{10, 11}, {8, 10}}, {}, Heading::Right},
      {"both at once, 11", {10, 10, Heading::Right}, {{11, 10}, {10, 12}, {10, 8}}, 11, Heading::Up},
      {"both at once, 10", {10, 10, Heading::Right}, {{11, 10}, {10, 12}, {10, 8}}, 10, Heading::Down},
      {"both at once going up, 49", {10, 10, Heading::Up}, {{10, 9}, {9, 10}, {11, 10}}, 49, Heading::Left},
      {"both at once going up, 0", {10, 10, Heading::Up}, {{10, 9}, {9, 10}, {11, 10}}, 0, Heading::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arena a;
    for (auto [x, y] : c.blocked) a.Block(x, y);
    int asked = 0;
    Heading h = a.Steer(c.at, [&](int n) {
      ++asked;
      EXPECT_EQ(n, 50);
      return c.draw.value_or(0);
    });
    EXPECT_EQ(h, c.turns);
    EXPECT_EQ(asked, c.draw ? 1 : 0);
  }
}

TEST(GameDuel, PayoutsOfAWin) {
  struct Case {
    int32_t money, stake, after;
  } cases[] = {{1000, 1, 1000 - 1 + 1}, {1000, 3, 1000 - 3 + 4}, {300000, 100000, 350000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stake);
    DuelScene s;
    s.caller.money = c.money;
    s.Draws({{50, 20}});  // the boxed-in bar turns up into the player's trail
    s.Play("Y" + std::to_string(c.stake) + "\r", kBoxIn);
    EXPECT_EQ(s.duel.Ticks(), 41);
    EXPECT_EQ(s.duel.Bars().x, 44);
    EXPECT_EQ(s.duel.Bars().y, 10);
    EXPECT_EQ(s.caller.money, c.after);
    EXPECT_TRUE(s.Said("Way to Go!")) << s.MessageLine();
    ExpectMessagesFit(s);
    EXPECT_EQ(s.redraws, 1);
    EXPECT_EQ(s.sections, std::vector<std::string>{"TRON2"});
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(GameDuel, ALossKeepsTheStake) {
  DuelScene s;
  s.Play("Y100\r");
  EXPECT_EQ(s.duel.Ticks(), 37);
  EXPECT_EQ(s.caller.money, 900);
  EXPECT_TRUE(s.Said("Too bad!  You lost all that money!"));
}

TEST(GameDuel, TicksComeOnePeriodApartOnTheClock) {
  DuelScene s;
  std::vector<int64_t> at;  // the clock as each tick is about to begin
  s.Keys("Y100\r");
  s.duel.beforeTick = [&](int) { at.push_back(s.tk.tp.clock.TotalWaitedMs()); };
  s.Run([&] { s.duel.Play(); });
  ASSERT_EQ(at.size(), 37u);
  // The clock reads in hundredths, so a tick comes at the first hundredth
  // on or after its time: 60 and 50 ms apart by turns, never drifting.
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 50) << i;
    EXPECT_LE(at[i] - at[i - 1], 60) << i;
  }
  EXPECT_NEAR(static_cast<double>(at.back() - at.front()), 36.0 * games::kDuelTickMs, 10.0);
}

TEST(GameDuel, KeysHeldDownNeverHoldTheTicksBack) {
  DuelScene s;
  // The caller holds "4" (the way the cycle already goes) through the whole
  // duel: one key is taken each tick and the rest wait.
  s.tk.line.Queue(std::string(2000, '4'));
  s.Keys("Y100\r");
  s.Run([&] { s.duel.Play(); });
  EXPECT_EQ(s.duel.Ticks(), 37);
  EXPECT_EQ(s.tk.line.incoming.size(), 2000u - 37u) << "one key a tick";
}

TEST(GameDuel, AByteThatIsNoKeyIsDroppedAndTheTicksGoOn) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"Ctrl-N", "\x0e"}, {"Home", "\x1b[H"}, {"Page Up", "\x1b[5~"}, {"NUL", std::string(1, '\0')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuelScene s;
    s.Keys("Y100\r");
    s.duel.beforeTick = [&](int tick) {
      if (tick == 5) s.tk.line.Queue(c.bytes);
    };
    s.Run([&] { s.duel.Play(); });
    // As with no key at all: straight on to the bar's trail at tick 37.
    EXPECT_EQ(s.duel.Ticks(), 37);
    EXPECT_EQ(s.duel.Player().x, 39);
    EXPECT_TRUE(s.tk.line.incoming.empty());
  }
}

TEST(GameDuel, AHangUpMidDuelEndsTheVisit) {
  DuelScene s;
  s.Keys("Y100\r");
  s.duel.beforeTick = [&](int tick) {
    if (tick == 10) s.tk.line.carrier = false;
  };
  EXPECT_EQ(s.Run([&] { s.duel.Play(); }), 0);
  EXPECT_EQ(s.duel.Ticks(), 9);
  EXPECT_EQ(s.caller.money, 900) << "the stake was taken before the duel";
}

TEST(GameDuelPacer, AStalledTickIsNotCaughtUpInABurst) {
  FakeScene s;
  platform::ManualClock& clock = s.tk.tp.clock;
  games::TickPacer pacer(s, games::kDuelTickMs);
  pacer.Start();
  pacer.AwaitNext();
  pacer.AwaitNext();
  EXPECT_EQ(clock.TotalWaitedMs(), 110);
  clock.Advance(1000);  // the line stalled for a second
  pacer.AwaitNext();
  EXPECT_EQ(clock.TotalWaitedMs(), 1110) << "the late tick goes at once";
  pacer.AwaitNext();
  // A period after it, at the first hundredth the clock shows on or after.
  EXPECT_EQ(clock.TotalWaitedMs(), 1110 + 60) << "and the next one a period after it";
}

// The countdown's first word and the result of a duel lost at the first
// tick, held cell for cell on both screens at the moments they show.
TEST(GameDuel, TheCountdownAndTheResultScreens) {
  DuelScene s;
  std::string countdown = "never shown", result = "never shown";
  s.tk.tp.clock.SetBeforeWait([&] {
    if (countdown == "never shown" && RowText(s.Screen(), 11).find("READY") != std::string::npos)
      countdown = ExpectedScreen::Load(ScreenFile("duel_countdown.screen")).Compare(SourceOf(s.Screen())) +
                  ExpectedScreen::Load(ScreenFile("duel_countdown.screen")).Compare(SourceOf(s.tk.Caller()));
  });
  s.tk.tp.keyboard.SetPump([&] {
    if (RowText(s.Screen(), 12).find("[MORE]") == std::string::npos || s.tk.tp.keyboard.Pending() > 0 ||
        result != "never shown")
      return;
    result = ExpectedScreen::Load(ScreenFile("duel_result.screen")).Compare(SourceOf(s.Screen())) +
             ExpectedScreen::Load(ScreenFile("duel_result.screen")).Compare(SourceOf(s.tk.Caller()));
    s.Keys(" ");
  });
  s.Play("Y100\r", {{1, "X"}});
  EXPECT_EQ(countdown, "");
  EXPECT_EQ(result, "");
  EXPECT_TRUE(s.Said("Too bad!  You lost all that money!"));
}

// The countdown's pauses on the manual clock before the first tick: READY
// 100 and SET 100 hundredths, GO! 10, each lasting one more; the result's
// pause 100 (101) before its MORE.
TEST(GameDuel, TheCountdownAndTheResultTakeTheirPausesOnTheClock) {
  DuelScene s;
  int64_t atFirstTick = -1, atResult = -1, atMore = -1;
  s.tk.tp.clock.SetBeforeWait([&] {
    if (atResult < 0 && RowText(s.Screen(), 11).find("YOU LOSE!") != std::string::npos)
      atResult = s.tk.tp.clock.TotalWaitedMs();
  });
  s.tk.tp.keyboard.SetPump([&] {
    if (atMore >= 0 || RowText(s.Screen(), 12).find("[MORE]") == std::string::npos) return;
    atMore = s.tk.tp.clock.TotalWaitedMs();
    s.Keys(" ");
  });
  s.Keys("Y100\r");
  s.duel.beforeTick = [&](int tick) {
    if (tick != 1) return;
    atFirstTick = s.tk.tp.clock.TotalWaitedMs();
    s.Keys("X");  // no direction: lost at once
  };
  s.Run([&] { s.duel.Play(); });
  EXPECT_EQ(atFirstTick, (101 + 101 + 11) * 10);
  EXPECT_EQ(atMore - atResult, 101 * 10);
}

}  // namespace
}  // namespace kiv::test
