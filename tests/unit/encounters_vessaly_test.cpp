// Vessaly on a scene without a world: the favour and the beernut, the
// obliterator, the hook-up and its score, every draw scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "encounters/PickupLines.h"
#include "support/FakeScene.h"
#include "support/MessageFit.h"

namespace kiv::test {
namespace {

// Runs the encounter against a fake scene and checks what it says and what it leaves in the
// caller, the flags, the quest state and her presence. A test queues the random draws and the
// keys, then calls Talk, which runs the encounter until it ends or the keys run out. One talk
// affects the next through the scene: clearing flags stands for a new visit, while the quest state
// lives in day and outlasts it. Grabs at the bar go through Bartender and reach her through those
// flags.
constexpr int kVessaly = bar::who::kVessaly;

// The page waits ([MORE]) of the messages these tests meet.
constexpr const char* kAccepted = "  ";      // "Steal me a beernut, ok?" and its two pages more
// Each space answers one page wait, so the length must match the pages shown: with one too few the
// carrier drops, which Talk reports as a failure.
constexpr const char* kDeclined = "  ";      // "Fine then.  Don't help a beautiful ..."
constexpr const char* kLoser = "   ";        // "You don't even have the beernut!" ...
constexpr const char* kPrize = "     ";      // "Thanks, hon!" ... and the obliterator's toss
constexpr const char* kTooMany = " ";
constexpr const char* kStammer = " ";        // "You stammer..."
constexpr const char* kOneLine = " ";        // a pickup line of one line
constexpr const char* kSlapOrSmell = " ";
constexpr const char* kSnuggly = "  ";
// Indexes into PickupLines that double as the drawn values. Both lines are one line long, which is
// what kOneLine answers.
constexpr int kOneLineForVessaly = 0, kOneLineForTolbo = 6;

struct VessalyScene : FakeScene {
  // These defaults give a hook-up score of 1000 / 100 * 1 = 10, enough to succeed, and sex 1 meets
  // Vessaly rather than Tolbo.
  VessalyScene() {
    caller.sex = 1;
    caller.money = 1000;
    caller.bank = 0;
    caller.experience = 100;
    caller.reactorUnits = 1;
    // Once the test's keys are used up the caller hangs up, so a wait the
    // test did not foresee ends the encounter instead of waiting for ever.
    tk.tp.keyboard.SetPump([this] {
      if (tk.tp.keyboard.Pending() == 0) tk.line.carrier = false;
    });
  }
  // Run gives -1 when the encounter ends by itself and 0 when the carrier is lost, so pass hangUp
  // only when the keys are meant to run out. Just the messages added by this call are measured for
  // overrun.
  int Talk(bool hangUp = false) {
    const size_t before = said.size();
    int code = Run([&] { encounters::VessalyEncounter(*this, *this); });
    for (size_t i = before; i < said.size(); ++i) EXPECT_EQ(MessageOverrun(said[i]), "") << said[i];
    if (!hangUp) {
      EXPECT_EQ(code, -1) << "the keys ran out before she was done";
    }
    return code;
  }
  int Count(std::string_view text) const {
    return static_cast<int>(std::count_if(said.begin(), said.end(), [&](const std::string& s) {
      return util::StripCodes(s).find(text) != std::string::npos;
    }));
  }
  // One grab at the bar counter: 0 caught, 1 stolen, 2 dropped, 3 thought better of.
  void Steal(int draw) {
    // Keys for the page waits of each outcome, indexed by the draw, which must therefore be 0 to
    // 3: a theft takes four, the others three.
    constexpr const char* kPages[] = {"   ", "    ", "   ", "   "};
    Draws({{4, draw}});
    Keys(std::string("SY") + kPages[draw]);
    EXPECT_EQ(Run([&] { encounters::Bartender(*this, *this, *this); }), -1);
  }
  // The favour, drawn and accepted.
  void AcceptFavour() {
    // A mood draw of 0 out of 2 picks the favour, 1 the hook-up. Accepting also clears the grab
    // count, so the next Steal counts as the first.
    Draws({{2, 0}});
    Keys(std::string("Y") + kAccepted);
    Talk();
  }
};

TEST(Vessaly, TheFavourAcceptedOrDeclined) {
  struct Case {
    char key;
    // X stands for a key that is neither Y nor N: it takes the prompt's default, Y.
    bool accepted;
  } cases[] = {{'Y', true}, {'X', true}, {'N', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    VessalyScene s;
    s.flags.beernutTries = 4;  // grabs before the favour do not count
    s.flags.beernutStolen = true;
    s.Draws({{2, 0}});
    s.Keys(std::string(1, c.key) + (c.accepted ? kAccepted : kDeclined));
    s.Talk();
    EXPECT_TRUE(s.Said("Hey baby...Wanna do me a favor? [Y]:"));
    EXPECT_EQ(s.flags.vessalyMood, 1);
    if (c.accepted) {
      EXPECT_TRUE(s.Said("Steal me a beernut, ok?"));
      EXPECT_EQ(s.QuestState(kVessaly), 69);
      EXPECT_EQ(s.flags.beernutTries, 0);
      EXPECT_FALSE(s.flags.beernutStolen);
      EXPECT_EQ(s.Present(kVessaly), 1);
    } else {
      EXPECT_TRUE(s.Said("Fine then.  Don't help a beautiful|woman in distress."));
      EXPECT_EQ(s.QuestState(kVessaly), 0);
      EXPECT_EQ(s.Present(kVessaly), 0);
    }
  }
}

// The prize needs a stolen beernut and at most two grabs since the favour. {2, 1} makes two and
// wins; {2, 3, 1} makes three, because thinking better of it counts as a grab too. Being caught
// after a theft does not lose the beernut.
TEST(Vessaly, TheBeernutBroughtBackWithinTwoGrabsEarnsTheObliterator) {
  enum Outcome { Obliterator, TooManyTries, NoBeernut };
  struct Case {
    const char* what;
    std::vector<int> grabs;
    Outcome outcome;
  } cases[] = {
      {"stolen at the first grab", {1}, Obliterator},
      {"stolen, then caught", {1, 0}, Obliterator},
      {"dropped, then stolen", {2, 1}, Obliterator},
      {"stolen at the third grab", {2, 3, 1}, TooManyTries},
      {"stolen at the first, two more grabs", {1, 2, 3}, TooManyTries},
      {"never tried", {}, NoBeernut},
      {"dropped twice", {2, 2}, NoBeernut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VessalyScene s;
    s.AcceptFavour();
    for (int g : c.grabs) s.Steal(g);
    const int chatters = s.chatters;
    s.Keys(c.outcome == Obliterator ? kPrize : c.outcome == TooManyTries ? kTooMany : kLoser);
    s.Talk();  // no mood draw while the favour runs
    EXPECT_EQ(s.flags.rhinoBombCarried, c.outcome == Obliterator);
    switch (c.outcome) {
      case Obliterator:
        EXPECT_TRUE(s.Said("Vessaly tosses the obliterator/|Black Rhino at you.  Yippee!"));
        EXPECT_EQ(s.Present(kVessaly), 1);
        EXPECT_EQ(s.chatters, chatters + 1);
        break;
      case TooManyTries:
        EXPECT_TRUE(s.Said("Too many tries, baby.|Maybe tomorrow."));
        EXPECT_EQ(s.Present(kVessaly), 0);
        EXPECT_EQ(s.chatters, chatters);
        break;
      case NoBeernut:
        EXPECT_TRUE(s.Said("You don't even have the beernut!|LOSER!|Get away from me."));
        EXPECT_EQ(s.Present(kVessaly), 0);
        EXPECT_EQ(s.chatters, chatters + 1);
        break;
    }
    EXPECT_EQ(s.QuestState(kVessaly), 69) << "the favour lasts the day";
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(Vessaly, ThePrizeIsHandedOverAgainAtEveryTalkThisVisit) {
  VessalyScene s;
  s.AcceptFavour();
  s.Steal(1);
  for (int talk = 1; talk <= 3; ++talk) {
    SCOPED_TRACE(talk);
    // Both are reset before each talk, so that neither an earlier talk's words nor its prize can
    // satisfy the checks below.
    s.said.clear();
    s.flags.rhinoBombCarried = false;
    s.Keys(kPrize);
    s.Talk();
    EXPECT_TRUE(s.Said("Here's your prize."));
    EXPECT_TRUE(s.flags.rhinoBombCarried);
  }
}

TEST(Vessaly, TheFavourCarriesOverToTheNextVisitOfTheDayButTheBeernutDoesNot) {
  VessalyScene s;
  s.AcceptFavour();
  s.Steal(1);
  s.flags = {};  // the player left and came back: a new visit, the same day

  VessalyScene empty;  // a second visit with nothing in hand
  // The quest state is kept in day, so copying it makes the favour run here too, while this
  // scene's fresh flags hold no beernut.
  empty.day = s.day;
  empty.Keys(kLoser);
  empty.Talk();
  EXPECT_TRUE(empty.Said("You don't even have the beernut!"));
  EXPECT_EQ(empty.Present(kVessaly), 0);

  s.Steal(1);  // the second visit's first grab
  s.Keys(kPrize);
  s.Talk();
  EXPECT_TRUE(s.flags.rhinoBombCarried);
  EXPECT_EQ(s.Present(kVessaly), 1);
}

// The score is money and bank together, divided by experience, times reactor units. With
// experience 100 and one unit, 200 gives 2 and a slap, 300 and 500 give 3 and 5 and the smell
// line, 600 gives 6 and success. No reactor units, or experience of zero or less, ends in a slap.
// Success takes experience from 100 to 110, but one at INT32_MAX stays there instead of wrapping.
TEST(Vessaly, TheHookUpScoreDecides) {
  enum Outcome { Slap, Smell, Success };
  struct Case {
    const char* what;
    uint8_t sex;
    int32_t money, bank, experience, reactor;
    Outcome outcome;
    int32_t experienceAfter;
  } cases[] = {
      {"300 smells", 1, 300, 0, 100, 1, Smell, 100},
      {"500, the last score that smells", 1, 500, 0, 100, 1, Smell, 100},
      {"600, the first that succeeds", 1, 600, 0, 100, 1, Success, 110},
      {"200 is slapped", 1, 200, 0, 100, 1, Slap, 100},
      {"1,000 with no reactor units", 1, 1000, 0, 100, 0, Slap, 100},
      {"1,000 with one reactor unit", 1, 1000, 0, 100, 1, Success, 110},
      {"rich beyond 32 bits", 1, 1500000000, 1000000000, 100, 1, Success, 110},
      {"no experience", 1, 1000, 0, 0, 5, Slap, 0},
      {"experience below zero", 1, 1000, 0, -5, 5, Slap, -5},
      {"in debt", 1, -1000, 0, 100, 1, Slap, 100},
      {"everything at the top", 1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, Success, INT32_MAX},
      {"Tolbo, 600", 0, 600, 0, 100, 1, Success, 110},
      {"Tolbo, 200", 0, 200, 0, 100, 1, Slap, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VessalyScene s;
    s.caller.sex = c.sex;
    s.caller.money = c.money;
    s.caller.bank = c.bank;
    s.caller.experience = c.experience;
    s.caller.reactorUnits = c.reactor;
    const bool male = c.sex != 0;
    // Draws are listed in the order they are made: the mood, then the pickup line, out of 14 for
    // Vessaly or 9 for Tolbo.
    s.Draws({{2, 1}, male ? Draw{14, kOneLineForVessaly} : Draw{9, kOneLineForTolbo}});
    // A caller of sex 0 meets one more page wait before the yes-or-no prompt, hence the leading
    // space.
    s.Keys(std::string(male ? "" : " ") + "Y" + kStammer + kOneLine +
           (c.outcome == Success ? kSnuggly : kSlapOrSmell));
    s.Talk();
    const std::string partner = male ? "Vessaly" : "Tolbo";
    EXPECT_TRUE(s.Said(male ? "Hook up with Vessaly? [N]:" : "with Tolbo the Bartender? [N]:"));
    EXPECT_TRUE(s.Said("You stammer..."));
    EXPECT_TRUE(s.Said(util::StripCodes(encounters::PickupLines(male)[male ? kOneLineForVessaly : kOneLineForTolbo])));
    switch (c.outcome) {
      case Slap: EXPECT_TRUE(s.Said(partner + " slaps the crud out of you!")); break;
      case Smell: EXPECT_TRUE(s.Said("\"You look fine, but you smell bad.\"")); break;
      case Success:
        EXPECT_TRUE(s.Said("You and " + partner + " have a suitably|snuggly time together."));
        EXPECT_TRUE(s.Said("You receive "));
        break;
    }
    EXPECT_EQ(s.caller.experience, c.experienceAfter);
    EXPECT_EQ(s.Present(kVessaly), 0);
    EXPECT_TRUE(s.Draws().Done());
  }
}

// (1500000000 + 1000000000) / 1 * 3 is 7500000000, more than 32 bits hold. The 0 for -999 agrees
// with dividing before multiplying: -999 / 1000 truncates to 0, and times 7 stays 0, where -6993 /
// 1000 would give -6.
TEST(Vessaly, TheScoreInSixtyFourBits) {
  using encounters::HookUpScore;
  EXPECT_EQ(HookUpScore(1000, 0, 100, 1), 10);
  EXPECT_EQ(HookUpScore(1500000000, 1000000000, 1, 3), 7500000000);
  // The two minimums add up to -2^32, and times -2^31 that is 2^63, one more than INT64_MAX, so
  // the result has to be capped.
  EXPECT_EQ(HookUpScore(INT32_MIN, INT32_MIN, 1, INT32_MIN), INT64_MAX) << "past the top stays at the top";
  EXPECT_EQ(HookUpScore(-999, 0, 1000, 7), 0);
  EXPECT_EQ(HookUpScore(INT32_MAX, INT32_MAX, 0, INT32_MAX), 0);
  EXPECT_EQ(HookUpScore(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX), 0);
}

TEST(Vessaly, DecliningTheHookUpSendsHerAway) {
  VessalyScene s;
  s.Draws({{2, 1}});
  s.Keys("N");
  s.Talk();
  EXPECT_TRUE(s.Said("Fine.  Beat it!"));
  EXPECT_FALSE(s.Said("You stammer..."));
  EXPECT_EQ(s.Present(kVessaly), 0);
  EXPECT_EQ(s.caller.experience, 100);
}

TEST(Vessaly, HerMoodIsDrawnOnceAVisit) {
  VessalyScene s;
  s.Draws({{2, 1}});
  s.Keys("N");
  s.Talk();
  s.Keys("N");
  s.Talk();  // no second draw: the script is empty and would fail the test
  EXPECT_EQ(s.Count("Hook up with Vessaly?"), 2);

  s.flags = {};  // the next visit
  s.Draws({{2, 0}});
  s.Keys(std::string("N") + kDeclined);
  s.Talk();
  EXPECT_TRUE(s.Said("Wanna do me a favor?"));
  EXPECT_TRUE(s.Draws().Done());
}

TEST(Vessaly, ThePickupLinesAreFramedAndFitTheLine) {
  for (bool male : {true, false}) {
    SCOPED_TRACE(male ? "for Vessaly" : "for Tolbo");
    const auto lines = encounters::PickupLines(male);
    // These sizes are also the ranges of the scripted pickup draws, so adding a line means
    // changing the 14 or the 9 there too.
    EXPECT_EQ(lines.size(), male ? 14u : 9u);
    for (const char* line : lines) {
      const std::string t = line;
      EXPECT_EQ(t.rfind("`!\"`9", 0), 0u) << t;
      EXPECT_EQ(t.substr(t.size() - 3), "`!\"") << t;
      EXPECT_LE(std::count(t.begin(), t.end(), '|'), 2) << t;
      EXPECT_EQ(MessageOverrun(t + "|`9"), "") << t;  // shown with a page after it
    }
  }
}

TEST(Vessaly, AHangUpAtAnyPromptLeavesHerAsSheWas) {
  const std::string hookUp = std::string("Y") + kStammer + kOneLine + kSnuggly;
  // k stops short of the full string, so at least one wait goes unanswered and the pump drops the
  // carrier there.
  for (size_t k = 0; k < hookUp.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "hook-up, after " << k << " keys");
    VessalyScene s;
    s.Draws({{2, 1}, {14, kOneLineForVessaly}});
    s.Keys(hookUp.substr(0, k));
    EXPECT_EQ(s.Talk(true), 0) << "the lost carrier's end";
    // Either value is right: a hang-up at the last pages may come after the reward was given, an
    // earlier one comes before it.
    EXPECT_TRUE(s.caller.experience == 100 || s.caller.experience == 110) << s.caller.experience;
  }
  const std::string favour = std::string("Y") + kAccepted;
  for (size_t k = 0; k < favour.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "favour, after " << k << " keys");
    VessalyScene s;
    s.Draws({{2, 0}});
    s.Keys(favour.substr(0, k));
    EXPECT_EQ(s.Talk(true), 0);
    EXPECT_FALSE(s.flags.rhinoBombCarried);
  }
}

}  // namespace
}  // namespace kiv::test
