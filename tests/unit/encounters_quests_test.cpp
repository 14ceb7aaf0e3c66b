// Darro, Kresk and Kiv on a scene without a world, every draw scripted.
#include <gtest/gtest.h>

#include <climits>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "support/AnsweringScene.h"
#include "support/OnScene.h"

namespace kiv::test {
namespace {

constexpr int kKiv = bar::who::kKiv, kKresk = bar::who::kKresk, kDarro = bar::who::kDarro;
// Other values can occur as well: in these tests Kresk treats 3 and 255 as Maraken, while Darro
// turns 3 away.
constexpr uint8_t kNeutral = 0, kAlliance = 1, kMaraken = 2;
// The draw to script when a regular falls back to one of the common answers.
constexpr Draw kQuote{10, 0};

// A scene on which one caller talks to the three regulars in turn. State stays between talks, so a
// test can play a quest over several visits. D and K return references, which lets a test read the
// state or set it to start halfway: 66 is an accepted mission, 7 to 9 are the growing warnings.
struct QuestScene : AnsweringScene {
  explicit QuestScene(uint8_t organization) { caller.organization = organization; }
  int Darro(std::string_view answers = "") { return Talk(&OnScene<encounters::DarroEncounter>, answers); }
  int Kresk(std::string_view answers = "") { return Talk(&OnScene<encounters::KreskEncounter>, answers); }
  int Kiv(std::string_view answers = "") { return Talk(&OnScene<encounters::KivEncounter>, answers); }
  int16_t& D() { return QuestState(kDarro); }
  int16_t& K() { return QuestState(kKresk); }

 private:
  int Talk(void (*who)(bar::Scene&), std::string_view answers) {
    // The answers have to be queued before the talk runs, because it reads them as it goes.
    Answers(answers);
    return Play([&] { who(*this); });
  }
};

// Joins the menu answers with the keys of the fight that follows, for passing on as one text.
std::string Then(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

TEST(QuestDarro, TheFavourSendsTheAllianceAfterKreskWhoFightsAndPays) {
  QuestScene s(kAlliance);
  // Answer 1 takes the mission. The next visit to Darro only reminds the caller of it and asks for
  // no key.
  s.Darro("1");
  EXPECT_EQ(s.D(), 66);
  EXPECT_TRUE(s.Said("I think he means to go kill Kresk..."));
  s.Darro();
  EXPECT_TRUE(s.Said("What about Kresk?"));

  s.Draws(WonFight(3));
  EXPECT_EQ(s.Kresk(Then("Y", WonFightKeys())), 0);
  EXPECT_TRUE(s.Said("Way to go!  You killed Kresk!"));
  EXPECT_TRUE(s.Said("You collect 100 experience!"));
  // The scene starts with 1000 experience and this win pays a tenth: 1000 + 100. Tovik then ends
  // the day, but the caller stays in the Alliance.
  EXPECT_EQ(s.caller.experience, 1100);
  EXPECT_TRUE(s.Said("It's Tovik!"));
  EXPECT_TRUE(s.dayEnded);
  EXPECT_EQ(s.caller.organization, kAlliance);
  EXPECT_TRUE(s.Draws().Done());
}

// Saying no to the attack leaves the mission open at 66, so the caller can come back for it.
TEST(QuestDarro, KresksAttackDeclinedIsTheCommonAnswer) {
  QuestScene s(kAlliance);
  s.D() = 66;
  s.Draws({kQuote});
  s.Kresk("N");
  EXPECT_FALSE(s.dayEnded);
  EXPECT_EQ(s.D(), 66);
  EXPECT_TRUE(s.Draws().Done());
}

// Answer 3 sets the state to 7 and each further visit adds one without asking anything. At 9 the
// next visit is the fight, which pays 2000 / 10 = 200 and costs the caller the membership.
TEST(QuestDarro, ThreeInsultsThenTheFourthTalkIsALevelFourFight) {
  QuestScene s(kAlliance);
  s.caller.experience = 2000;
  s.Darro("3");
  EXPECT_EQ(s.D(), 7);
  s.Darro();
  EXPECT_EQ(s.D(), 8);
  EXPECT_TRUE(s.Said("Please, LEAVE!"));
  s.Darro();
  EXPECT_EQ(s.D(), 9);
  EXPECT_TRUE(s.Said("Last CHANCE!  LEAVE!"));
  s.Draws(WonFight(4));
  EXPECT_EQ(s.Darro(WonFightKeys()), 0);
  EXPECT_TRUE(s.Said("You will regret this, fool!"));
  EXPECT_TRUE(s.Said("You collect 200 experience!"));
  EXPECT_EQ(s.caller.organization, kNeutral);
  EXPECT_TRUE(s.dayEnded);
  EXPECT_FALSE(s.Said("It's Tovik!")) << "only his own fight, no throwing out";
  EXPECT_TRUE(s.Draws().Done());
}

// The gift is a hundredth of the caller's money and at least 1: 1000 gives 10, and 50 gives 0,
// raised to 1. At INT32_MAX the money stays where it is instead of wrapping.
TEST(QuestDarro, HowGoesItOnceADayAndTheGift) {
  struct Case {
    int draw;
    int32_t money, after;
    const char* shown;
  } cases[] = {{0, 1000, 1010, "Here's 10 for you!"},
               {0, 50, 51, "Here's 1 for you!"},
               {0, INT32_MAX, INT32_MAX, "for you!"},
               {1, 1000, 1000, "didn't do too well at the MCR"},
               {2, 1000, 1000, "Kiv has a gun!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    QuestScene s(kAlliance);
    s.caller.money = c.money;
    s.Draws({{3, c.draw}});
    s.Darro("2");
    EXPECT_TRUE(s.Said(c.shown));
    EXPECT_EQ(s.caller.money, c.after);
    // Marks the topic as used for today, so the second question is turned down without a draw or
    // another gift.
    EXPECT_EQ(s.TopicOfDay(kDarro), 120);
    s.Darro("\r");  // any key but 1 and 3 asks how it goes
    EXPECT_TRUE(s.Said("I believe we already discussed that"));
    EXPECT_EQ(s.caller.money, c.after);
  }
}

// Everyone else gets the departure text, and Darro's state must stay 0 so that no quest starts by
// accident.
TEST(QuestDarro, OnlyTheAllianceIsGreeted) {
  for (uint8_t org : {kNeutral, kMaraken, uint8_t{3}}) {
    SCOPED_TRACE(int{org});
    QuestScene s(org);
    s.Darro();
    EXPECT_TRUE(s.Said("Regular 9 has gone home."));
    EXPECT_EQ(s.D(), 0);
  }
}

// Kresk's mission is stored in his own state, and Kiv looks at that state: she offers the gun only
// while it is 66. The talk with Kresk must therefore come first.
TEST(QuestKresk, AMarakenIsGivenTheMissionAndAKnifeAndKivAGun) {
  for (uint8_t org : {kMaraken, uint8_t{3}, uint8_t{255}}) {
    SCOPED_TRACE(int{org});
    QuestScene s(org);
    s.Kresk("YY");
    EXPECT_EQ(s.K(), 66);
    EXPECT_TRUE(s.flags.knifeCarried);
    EXPECT_TRUE(s.Said("Go, then.  Kill him."));
    s.Kresk();
    EXPECT_TRUE(s.Said("You're on a mission, stupid. Complete it."));

    s.Kiv("Y");
    EXPECT_TRUE(s.flags.gunCarried);
    EXPECT_TRUE(s.Said("Be wary of Tovik..."));
    s.Kiv();
    EXPECT_TRUE(s.Said("to complete something."));
    EXPECT_TRUE(s.Draws().Done()) << "no draw while the mission is on";
  }
}

TEST(QuestKresk, NoKnifeAndNoGun) {
  QuestScene s(kMaraken);
  // Enter counts as yes to the favour, since only N declines it; the N after it refuses the knife.
  // The mission is on all the same.
  s.Kresk("\rN");
  EXPECT_EQ(s.K(), 66);
  EXPECT_FALSE(s.flags.knifeCarried);
  EXPECT_TRUE(s.Said("You're THAT paranoid of Tovik?"));
  s.Kiv("n");
  EXPECT_FALSE(s.flags.gunCarried);
  EXPECT_TRUE(s.Said("So you want to avoid detection?"));
}

// Declining the attack is not a way out here: the talk returns 3 and puts the caller in the pod.
// Accepting leads to the fight and the usual reward of a tenth.
TEST(QuestKresk, DarroAskedToAttackAndAnsweredNoIsTheInstyPodWithoutAFight) {
  QuestScene s(kMaraken);
  s.K() = 66;
  EXPECT_EQ(s.Darro("N"), 3);
  EXPECT_TRUE(s.Said("YOU FRIGGIN' IDIOT!"));
  EXPECT_EQ(s.caller.inPod, 1);
  EXPECT_TRUE(s.sections.empty()) << "no fight screen";

  QuestScene fights(kMaraken);
  fights.K() = 66;
  fights.Draws(WonFight(3));
  EXPECT_EQ(fights.Darro(Then("Y", WonFightKeys())), 0);
  EXPECT_TRUE(fights.Said("You killed Darro!"));
  EXPECT_TRUE(fights.Said("It's Tovik!"));
  EXPECT_EQ(fights.caller.experience, 1100);
  EXPECT_TRUE(fights.dayEnded);
}

// N declines the favour and 2 answers the menu after it, which sets the first warning. Three
// visits later comes the fight, for 500 / 10 = 50 experience.
TEST(QuestKresk, TurnedDownHeWarnsThreeTimesThenFights) {
  QuestScene s(kMaraken);
  s.caller.experience = 500;
  s.Kresk("N2");
  EXPECT_EQ(s.K(), 7);
  EXPECT_TRUE(s.Said("until you can help."));
  s.Kresk();
  EXPECT_EQ(s.K(), 8);
  EXPECT_TRUE(s.Said("GO AWAY!"));
  s.Kresk();
  EXPECT_EQ(s.K(), 9);
  EXPECT_TRUE(s.Said("Just come back ONE MORE TIME."));
  s.Draws(WonFight(4));
  EXPECT_EQ(s.Kresk(WonFightKeys()), 0);
  EXPECT_TRUE(s.Said("Time to DIE, PUNK!"));
  EXPECT_TRUE(s.Said("You collect 50 experience!"));
  EXPECT_EQ(s.caller.organization, kNeutral);
  EXPECT_TRUE(s.dayEnded);
}

// The reward is a fiftieth this time, 10000 / 50 = 200, and the caller loses the organization as
// well.
TEST(QuestKresk, APieceOfHimIsALevelTwoFightForAFiftyReward) {
  QuestScene s(kMaraken);
  s.caller.experience = 10000;
  s.Draws(WonFight(2));
  EXPECT_EQ(s.Kresk(Then("N3", WonFightKeys())), 0);
  EXPECT_TRUE(s.Said("Yeah, I do!"));
  EXPECT_TRUE(s.Said("You collect 200 experience!"));
  EXPECT_TRUE(s.Said("It's Tovik!"));
  EXPECT_EQ(s.caller.organization, kNeutral);
  EXPECT_TRUE(s.Draws().Done());
}

// Kresk's warning state of 7 is what makes Darro offer the change of sides. Joining does not clear
// it at once; that happens on the next talk with Darro, when the caller is already Alliance.
TEST(QuestKresk, TurnedAwayByKreskTheMarakenMayJoinTheAlliance) {
  QuestScene s(kMaraken);
  s.Kresk("N1");
  EXPECT_EQ(s.K(), 7);
  s.Darro("Y");
  EXPECT_TRUE(s.Said("Yes!  You joined!"));
  EXPECT_EQ(s.caller.organization, kAlliance);
  EXPECT_EQ(s.K(), 7);
  // Now Alliance: Kresk's state is cleared and Darro greets a friend.
  s.Draws({{3, 1}});
  s.Darro("2");
  EXPECT_EQ(s.K(), 0);
  EXPECT_TRUE(s.Said("Hello friend!"));
  s.Kresk();
  EXPECT_TRUE(s.Said("Regular 8 has gone home.")) << "not Maraken any more";

  // Refusing keeps the caller a Maraken, and Darro leaves with the ordinary departure text.
  QuestScene stays(kMaraken);
  stays.K() = 7;
  stays.Darro("N");
  EXPECT_EQ(stays.caller.organization, kMaraken);
  EXPECT_TRUE(stays.Said("Regular 9 has gone home."));
}

TEST(QuestKresk, ANeutralGetsOnlyTheDepartureTexts) {
  QuestScene s(kNeutral);
  s.Kresk();
  s.Darro();
  EXPECT_TRUE(s.Said("Regular 8 has gone home."));
  EXPECT_TRUE(s.Said("Regular 9 has gone home."));
  EXPECT_EQ(s.K(), 0);
  EXPECT_EQ(s.D(), 0);
}

// The gift is twice the money, so the caller would end with three times as much. 715827882 * 3 =
// 2147483646 still fits in 32 bits; one more gives 2147483649, which does not. Then the money
// stays unchanged, though the full gift is still announced. Negative money also counts as an
// overflow.
TEST(QuestKiv, TheDoubleMoneyDealPaysOnlyWhatFits) {
  struct Case {
    int32_t money, after;
    const char* gift;
    bool overflow;
  } cases[] = {
      {1000000, 3000000, "Here's 2,000,000!", false},
      {715827882, 2147483646, "Here's 1,431,655,764!", false},
      {715827883, 715827883, "Here's 1,431,655,766!", true},
      {800000000, 800000000, "Here's 1,600,000,000!", true},
      {1500000000, 1500000000, "Here's 3,000,000,000!", true},
      {0, 0, "Here's 0!", false},
      {-1000, -1000, "Here's -2,000!", true},
      {INT32_MIN / 2, INT32_MIN / 2, "Here's -2,147,483,648!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    QuestScene s(kNeutral);
    s.caller.money = c.money;
    // The deal asks for all three weapons, and the caller keeps them afterwards.
    s.flags.knifeCarried = s.flags.gunCarried = s.flags.rhinoBombCarried = true;
    s.Draws({{4, 2}});
    s.Kiv("Y");
    EXPECT_TRUE(s.Said(c.gift));
    EXPECT_EQ(s.caller.money, c.after);
    EXPECT_EQ(s.Said("Overflow!"), c.overflow);
    EXPECT_TRUE(s.flags.knifeCarried && s.flags.gunCarried && s.flags.rhinoBombCarried);
    EXPECT_EQ(s.Present(kKiv), 1);
  }
}

// One missing weapon is enough. 250 / 100 = 2 leaves 248, while 50 loses nothing because the
// division gives 0. A negative value comes out as 1, but zero stays zero. At INT32_MAX the loss is
// 21474836.
TEST(QuestKiv, TheDealWithoutAllThreeWeaponsCostsAHundredthOfTheShields) {
  struct Case {
    bool knife, gun, rhino;
    int32_t shields, after;
  } cases[] = {{false, false, false, 250, 248}, {true, true, false, 250, 248}, {false, true, true, 50, 50},
               {true, false, true, 0, 0},       {false, false, false, -5, 1}, {false, false, false, INT32_MAX, 2126008811}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shields);
    QuestScene s(kNeutral);
    s.flags.knifeCarried = c.knife;
    s.flags.gunCarried = c.gun;
    s.flags.rhinoBombCarried = c.rhino;
    s.caller.shieldPower = c.shields;
    s.Draws({{4, 2}});
    s.Kiv("Y");
    EXPECT_TRUE(s.Said("You take me for an idiot?!?"));
    EXPECT_EQ(s.caller.shieldPower, c.after);
    EXPECT_EQ(s.caller.money, 1000);
  }
  QuestScene no(kNeutral);
  no.caller.shieldPower = 250;
  no.Draws({{4, 2}});
  no.Kiv("N");
  EXPECT_EQ(no.caller.shieldPower, 250);
  // Only her offer was said: a refusal gets no reply and costs nothing.
  EXPECT_EQ(no.said.size(), 1u);
}

// The draw out of four picks what Kiv says: 0 a challenge, 1 a hint, 2 the deal of the tests
// above, 3 a common answer. After a refused challenge, the hint or the common answer she is no
// longer present.
TEST(QuestKiv, HerOtherAnswers) {
  QuestScene wuss(kNeutral);
  wuss.Draws({{4, 0}});
  wuss.Kiv("N");
  EXPECT_TRUE(wuss.Said("Have it your way, wuss."));
  EXPECT_EQ(wuss.Present(kKiv), 0);

  QuestScene fight(kAlliance);
  fight.Draws({{4, 0}});
  fight.Draws(WonFight(3));
  EXPECT_EQ(fight.Kiv(Then("Y", WonFightKeys())), 0);
  EXPECT_TRUE(fight.Said("You killed Kiv!"));
  // Beating Kiv pays less than the others: 1000 / 40 = 25.
  EXPECT_TRUE(fight.Said("You collect 25 experience!"));
  EXPECT_TRUE(fight.Said("It's Tovik!"));
  EXPECT_EQ(fight.caller.organization, kNeutral);
  EXPECT_TRUE(fight.dayEnded);

  QuestScene hint(kNeutral);
  hint.Draws({{4, 1}});
  hint.Kiv();
  EXPECT_TRUE(hint.Said("ZONE ATOMIC BOMBs..."));
  EXPECT_EQ(hint.Present(kKiv), 0);

  QuestScene hidden(kNeutral);
  hidden.Draws({{4, 3}, kQuote});
  hidden.Kiv();
  EXPECT_TRUE(hidden.Said("There aren't many."));
  EXPECT_EQ(hidden.Present(kKiv), 0);
  EXPECT_TRUE(hidden.Draws().Done());
}

// Only the bytes '1' and '3' may change the state. All others must behave like the question of how
// it goes, with the "2" queued behind for bytes that the input skips.
TEST(QuestBadInput, EveryByteAtDarrosMenu) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    QuestScene s(kAlliance);
    s.TopicOfDay(kDarro) = 120;  // asked already today: no draw
    // Built with a length of one, so that byte 0 is really sent; a C string would be empty there.
    s.tk.line.Queue(std::string(1, static_cast<char>(b)));
    s.Darro("2");  // after a byte the input reads past
    const int16_t expected = b == '1' ? 66 : b == '3' ? 7 : 0;
    EXPECT_EQ(s.D(), expected);
    if (expected == 0) {
      EXPECT_TRUE(s.Said("I believe we already discussed that"));
    }
  }
}

// The caller has no weapons, so yes costs 1000 / 100 = 10 shields and shows in the result. Any
// byte but Y and y must count as no, or fall through to the N behind it.
TEST(QuestBadInput, EveryByteAtKivsDeal) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    QuestScene s(kNeutral);
    s.caller.shieldPower = 1000;
    s.Draws({{4, 2}});
    s.tk.line.Queue(std::string(1, static_cast<char>(b)));
    s.Kiv("N");
    EXPECT_EQ(s.caller.shieldPower, (b == 'Y' || b == 'y') ? 990 : 1000);
  }
}

}  // namespace
}  // namespace kiv::test
