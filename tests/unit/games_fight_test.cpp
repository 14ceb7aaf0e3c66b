// The fight on a scene without a world: the menu from the visit's weapons,
// the moves and their damage, the three ends, every draw scripted.
#include <gtest/gtest.h>

#include <string>

#include "games/Fight.h"
#include "support/ExpectedScreen.h"
#include "support/FakeScene.h"
#include "support/MessageFit.h"

namespace kiv::test {
namespace {

struct FightScene : FakeScene {
  int Fight(int level, const char* opponent = "Kresk") {
    return Run([&] { games::Fight(*this, *this, *this, opponent, level); });
  }
  std::string At(int col, int row, int len) { return RowText(Screen(), row).substr(col - 1, len); }
  std::string Menu(int entry) { return util::TrimRight(At(34, 16 + entry, 20)); }
  std::string PlayerHealth() { return At(8, 15, 3); }
  std::string OpponentHealth() { return At(69, 15, 3); }
};

// One whole round: the player's blow (tier, damage), the opponent's draw of
// weapon and damage at `level`.
std::vector<Draw> Round(int tier, int damage, int level, int opponentTier, int opponentDamage) {
  return {{10 * tier, damage - 1}, {level, opponentTier - 1}, {10 * opponentTier, opponentDamage - 1}};
}

TEST(Fight, WithoutWeaponsOnlyTheFistAndRunAndOtherKeysAreReadAgain) {
  FightScene s;
  s.Draws(Round(1, 5, 1, 1, 3));
  s.Keys("KGOX5\rF" "R");  // weapons not carried and keys off the menu are read past
  EXPECT_EQ(s.Fight(1), 0);
  EXPECT_EQ(s.sections, std::vector<std::string>{"FIGHT"});
  EXPECT_EQ(s.Menu(1), "[F]lying Fist");
  EXPECT_EQ(s.Menu(2), "[R]un");
  EXPECT_EQ(s.Menu(3), "");
  EXPECT_EQ(s.At(69, 14, 5), "Kresk");
  EXPECT_EQ(s.PlayerHealth(), " 97");
  EXPECT_EQ(s.OpponentHealth(), " 95");
  EXPECT_TRUE(s.Draws().Done());
  // Running away: the bar screen again, the day over, exit code 0.
  EXPECT_TRUE(s.Said("Chicken!  Looks like you're out for today..."));
  EXPECT_EQ(s.redraws, 1);
  EXPECT_TRUE(s.dayEnded);
  EXPECT_EQ(s.day.secondsLeft, 0);
}

TEST(Fight, TheMenuListsTheWeaponsCarriedInOrder) {
  FightScene s;
  s.flags.knifeCarried = s.flags.gunCarried = s.flags.rhinoBombCarried = true;
  s.Keys("r");
  EXPECT_EQ(s.Fight(2), 0);
  EXPECT_EQ(s.Menu(1), "[F]lying Fist");
  EXPECT_EQ(s.Menu(2), "[K]nife");
  EXPECT_EQ(s.Menu(3), "[G]un");
  EXPECT_EQ(s.Menu(4), "[O]bliterator");
  EXPECT_EQ(s.Menu(5), "[R]un");
}

TEST(Fight, TheObliteratorFiresOnceThenItsKeyIsIgnored) {
  FightScene s;
  s.flags.rhinoBombCarried = true;
  std::vector<Draw> d = Round(4, 40, 1, 1, 1);
  for (const Draw& x : Round(1, 1, 1, 1, 1)) d.push_back(x);  // the second "O" fires nothing
  s.Draws(d);
  s.Keys("O" "OF" "R");
  EXPECT_EQ(s.Fight(1), 0);
  EXPECT_FALSE(s.flags.rhinoBombCarried);
  EXPECT_EQ(s.OpponentHealth(), " 59");
  EXPECT_EQ(s.Menu(2), "[O]bliterator") << "the entry goes only when the screen is next built";
  EXPECT_TRUE(s.Draws().Done());
}

TEST(Fight, TheOpponentsBlowsAreBoundByItsLevelHeldToOneToFour) {
  struct Case {
    int level, drawnUpTo, tier, damage;
    const char* left;
  } cases[] = {
      {1, 1, 1, 1, " 99"},  {1, 1, 1, 10, " 90"}, {4, 4, 4, 40, " 60"}, {4, 4, 1, 1, " 99"},
      {0, 1, 1, 10, " 90"}, {-3, 1, 1, 7, " 93"}, {9, 4, 4, 40, " 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " blow " << c.damage);
    FightScene s;
    s.Draws(Round(1, 1, c.drawnUpTo, c.tier, c.damage));
    s.Keys("FR");
    EXPECT_EQ(s.Fight(c.level), 0);
    EXPECT_EQ(s.PlayerHealth(), c.left);
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(Fight, ABeatenOpponentShowsNoughtAndNeverStrikesBack) {
  FightScene s;
  s.flags.knifeCarried = s.flags.gunCarried = s.flags.rhinoBombCarried = true;
  std::vector<Draw> d;
  for (auto r : {Round(4, 40, 2, 1, 1), Round(3, 30, 2, 2, 2), Round(3, 25, 2, 1, 3)}) d.insert(d.end(), r.begin(), r.end());
  d.push_back({20, 6});  // a knife for 7 on the 5 left: no draw for the opponent after it
  s.Draws(d);
  s.Keys("OGGK ");
  EXPECT_EQ(s.Fight(2), -1) << "a won fight returns to the caller";
  EXPECT_EQ(s.OpponentHealth(), "  0");
  EXPECT_EQ(s.PlayerHealth(), " 94");
  // The last shot flew without leaving a trail and marked the one it hit.
  EXPECT_EQ(s.At(68, 11, 5), "/^|^\\");
  EXPECT_EQ(s.At(13, 11, 55), std::string(55, ' '));
  EXPECT_TRUE(s.Draws().Done());
  EXPECT_EQ(s.redraws, 1);
  EXPECT_TRUE(s.Said("Way to go!  You killed Kresk!"));
  EXPECT_EQ(s.caller.inPod, 0);
  for (const std::string& m : s.said) EXPECT_EQ(MessageOverrun(m), "") << m;
}

TEST(Fight, ALostFightEndsInTheInstyPodWithExitCodeThree) {
  FightScene s;
  std::vector<Draw> d;
  for (int i = 0; i < 3; ++i) {
    auto r = Round(1, 1, 4, 4, 40);
    d.insert(d.end(), r.begin(), r.end());
  }
  s.Draws(d);
  s.Keys("FFF");
  EXPECT_EQ(s.Fight(4, "Darro"), 3);
  EXPECT_EQ(s.caller.inPod, 1);
  EXPECT_TRUE(s.Draws().Done());
  EXPECT_EQ(s.redraws, 0);
  EXPECT_FALSE(s.dayEnded);
  // The pod's last line on a red screen.
  EXPECT_NE(RowText(s.Screen(), 14).find("You hope no one beats you to it..."), std::string::npos);
  EXPECT_EQ(ColourAt(s.Screen(), 1, 1).bg, 4);
  EXPECT_EQ(ColourAt(s.Screen(), 1, 14).bg, 4);
}

TEST(Fight, ThePodWithoutAFightMarksTheRecordEvenWhenTheCallerIsGone) {
  FightScene s;
  s.tk.line.carrier = false;
  EXPECT_EQ(FakeScene::Run([&] { games::InstyPod(s, s, s); }), 3);
  EXPECT_EQ(s.caller.inPod, 1);
}

TEST(Fight, EveryOtherByteFromTheCallerIsReadPastAtTheMove) {
  FightScene s;
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    if (std::string("FKGORfkgor\x1b").find(static_cast<char>(b)) != std::string::npos) continue;
    bytes.push_back(static_cast<char>(b));
  }
  s.tk.line.Queue(bytes);
  s.tk.line.Queue("FR");
  s.Draws(Round(1, 4, 3, 2, 11));
  EXPECT_EQ(s.Fight(3), 0);
  EXPECT_TRUE(s.tk.line.incoming.empty());
  EXPECT_TRUE(s.dayEnded);
  EXPECT_EQ(s.OpponentHealth(), " 96");
  EXPECT_EQ(s.PlayerHealth(), " 89");
  EXPECT_TRUE(s.Draws().Done());
}

TEST(Fight, KeysHeldDownThroughTheFlightAreTheNextMoves) {
  FightScene s;
  std::vector<Draw> d;
  for (int i = 0; i < 10; ++i) {
    auto r = Round(1, 10, 1, 1, 1);
    d.insert(d.end(), r.begin(), r.end());
  }
  d.resize(d.size() - 2);  // the tenth blow wins: no answer to it
  s.Draws(d);
  s.Keys(std::string(40, 'F'));
  EXPECT_EQ(s.Fight(1), -1);
  EXPECT_EQ(s.OpponentHealth(), "  0");
  EXPECT_EQ(s.PlayerHealth(), " 91");
  EXPECT_TRUE(s.Draws().Done());
}

// One round of knives, the shot row (11) looked at on both screens at every
// pause: each shot from its first column to its last, and the mark each
// blow leaves on the one hit. The caller sees the arrowheads as "<" and ">".
TEST(Fight, TheKnivesFlyTheirColumnsAndLeaveTheirMarks) {
  FightScene s;
  s.flags.knifeCarried = true;
  s.Draws(Round(2, 5, 2, 2, 3));
  s.Keys("KR");
  struct Moment {
    const char* what;
    int col;
    std::string caller, local, colours;
    bool seen = false;
  } moments[] = {
      {"the player's knife leaves", 12, " -->", " --→", ".YYR"},
      {"the player's knife arrives", 67, " -->", " --→", ".YYR"},
      {"the opponent is hit", 68, "/^|^\\", "/^|^\\", "MRRRM"},
      {"the opponent's knife leaves", 66, "<-- ", "←-- ", "RMM."},
      {"the opponent's knife arrives", 9, "<-- ", "←-- ", "RMM."},
      {"the player is hit", 8, "/^|^\\", "/^|^\\", "YBBBY"},
  };
  s.tk.tp.clock.SetBeforeWait([&] {
    for (Moment& m : moments) {
      if (ShowsPinned(Pin(11, m.col, m.caller, m.colours), s.tk.Caller()) &&
          ShowsPinned(Pin(11, m.col, m.local, m.colours), s.Screen()))
        m.seen = true;
    }
  });
  EXPECT_EQ(s.Fight(2), 0);
  for (const Moment& m : moments) EXPECT_TRUE(m.seen) << m.what;
  EXPECT_TRUE(s.Draws().Done());
}

// Each weapon's shot as it leaves, the player's from column 12 and the
// opponent's from column 66, on the caller's screen and with its colours.
TEST(Fight, EachWeaponsShotHasItsDrawing) {
  struct Case {
    char key;
    int tier;
    std::string out, outColours, in, inColours;
  } cases[] = {
      {'F', 1, " --B", ".YYr", "(-- ", "rMM."},
      {'K', 2, " -->", ".YYR", "<-- ", "RMM."},
      {'G', 3, " --", ".YY", "-- ", "MM."},
      {'O', 4, " <-=->", ".WWWWW", "<-=-> ", "WWWWW."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    FightScene s;
    s.flags.knifeCarried = s.flags.gunCarried = s.flags.rhinoBombCarried = true;
    s.Draws(Round(c.tier, 1, 4, c.tier, 1));
    s.Keys(std::string(1, c.key) + "R");
    bool outSeen = false, inSeen = false;
    s.tk.tp.clock.SetBeforeWait([&] {
      outSeen = outSeen || ShowsPinned(Pin(11, 12, c.out, c.outColours), s.tk.Caller());
      inSeen = inSeen || ShowsPinned(Pin(11, 66, c.in, c.inColours), s.tk.Caller());
    });
    EXPECT_EQ(s.Fight(4), 0);
    EXPECT_TRUE(outSeen);
    EXPECT_TRUE(inSeen);
    EXPECT_TRUE(s.Draws().Done());
  }
}

// A round's pauses on the manual clock: a pause of n hundredths ends once
// more than n have gone, so it lasts n + 1. The player's shot takes 56
// steps (columns 13 to 68), the opponent's 58 (66 to 9), a pause of 1 each;
// each blow 50; running away 100.
TEST(Fight, ARoundAndARunTakeTheirPausesOnTheClock) {
  FightScene s;
  s.Draws(Round(1, 5, 1, 1, 3));
  s.Keys("FR");
  EXPECT_EQ(s.Fight(1), 0);
  constexpr int kRound = 56 * 2 + 51 + 58 * 2 + 51;
  EXPECT_EQ(s.tk.tp.clock.TotalWaitedMs(), (kRound + 101) * 10);
}

TEST(Fight, OwnerThrowsYouOutFitsTheMessageLine) {
  FakeScene s;
  s.Keys(std::string(8, ' '));
  FakeScene::Run([&] { games::OwnerThrowsYouOut(s); });
  EXPECT_TRUE(s.Said("WHAT THE HECK DID YOU DO IN MY BAR?"));
  EXPECT_TRUE(s.Said("out the side exit!"));
  for (const std::string& m : s.said) EXPECT_EQ(MessageOverrun(m), "") << m;
}

// The fight screen mid-round, held cell for cell on both screens: the
// opponent's knife in flight at column 40, the mark of the player's blow.
TEST(Fight, TheScreenWithAShotInFlightAndAHitMark) {
  FightScene s;
  s.flags.knifeCarried = true;
  s.Draws(Round(2, 5, 2, 2, 3));
  s.Keys("KR");
  std::string held = "never in flight there";
  s.tk.tp.clock.SetBeforeWait([&] {
    if (held != "never in flight there" || s.Screen().At(40, 11).ch != 27) return;
    held = ExpectedScreen::Load(ScreenFile("fight_shot.screen")).Compare(SourceOf(s.Screen())) +
           ExpectedScreen::Load(ScreenFile("fight_shot.screen")).Compare(SourceOf(s.tk.Caller()));
  });
  EXPECT_EQ(s.Fight(2), 0);
  EXPECT_EQ(held, "");
}

// The pod's last line on its red screen, held on both screens.
TEST(Fight, ThePodsScreen) {
  FakeScene s;
  std::string held = "never shown";
  s.tk.tp.clock.SetBeforeWait([&] {
    if (held == "never shown" && RowText(s.Screen(), 14).find("You hope") != std::string::npos)
      held = ExpectedScreen::Load(ScreenFile("pod.screen")).Compare(SourceOf(s.Screen())) +
             ExpectedScreen::Load(ScreenFile("pod.screen")).Compare(SourceOf(s.tk.Caller()));
  });
  EXPECT_EQ(FakeScene::Run([&] { games::InstyPod(s, s, s); }), 3);
  EXPECT_EQ(held, "");
}

// The pod's four lines on the manual clock, 150 hundredths each (151).
TEST(Fight, ThePodTakesItsPausesOnTheClock) {
  FakeScene s;
  EXPECT_EQ(FakeScene::Run([&] { games::InstyPod(s, s, s); }), 3);
  EXPECT_EQ(s.tk.tp.clock.TotalWaitedMs(), 4 * 151 * 10);
}

}  // namespace
}  // namespace kiv::test
