// Welka's shop on a scene without a world, every draw scripted.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "support/AnsweringScene.h"

namespace kiv::test {
namespace {

constexpr int kWelka = bar::who::kWelka;
// It comes last in the scripts that need it. Fights, and the prize box outcomes where nothing
// happens or the bar closes, end without this draw.
constexpr Draw kQuote{10, 0};  // the common answer's quote

// Draws and answers are two separate queues, each used up in the order it was filled. Offer()
// fills both up to the point where the item is on the table, and a test adds what that item needs
// after it.
struct ShopScene : AnsweringScene {
  // Welka offers `item`; `answers` for the prompts after the offer.
  int Offer(int item, std::string_view answers, const std::vector<Draw>& after = {}) {
    // Items count from 1 and Random(20) from 0, so item 1 is draw 0 and item 20 is draw 19. This
    // draw comes before those in `after`, as the shop picks the item first.
    Draws({{20, item - 1}});
    Draws(after);
    // The first Y accepts her offer and the second takes up the item she names; `answers` starts
    // at the item's own question, such as the price.
    Answers("YY");
    Answers(answers);
    return Shop();
  }
  int Shop() {
    return Play([&] { encounters::JunkDealer(*this, *this, *this, *this); });
  }
};

TEST(Shop, NoAtTheOfferOrTheItemSendsHerAway) {
  // N and Enter refuse the offer itself. YN and Y8 accept it and then refuse the item, where a
  // digit counts as a no.
  for (const char* answers : {"N", "\r", "YN", "Y8"}) {
    SCOPED_TRACE(answers);
    ShopScene s;
    // The item is drawn after the first yes, so a refusal at the offer must not have that draw in
    // its script.
    if (std::string(answers).size() > 1) s.Draws({{20, 0}});
    s.Draws({kQuote});
    s.Answers(answers);
    s.Shop();
    EXPECT_EQ(s.Present(kWelka), 0);
    EXPECT_TRUE(s.Said("BEAT IT!"));
    EXPECT_TRUE(s.Draws().Done());
    EXPECT_TRUE(s.AllAnswered());
  }
}

TEST(Shop, NoMoneyAndAPriceOfOne) {
  ShopScene s;
  // A share of no money is 0, but the price is at least 1, so a player without money cannot buy.
  s.caller.money = 0;
  s.Offer(1, "Y", {kQuote});
  EXPECT_TRUE(s.Said("Cost ya 1 - Buy? [N]:"));
  EXPECT_TRUE(s.Said("You don't have enough money!"));
  EXPECT_FALSE(s.flags.gunCarried);
  EXPECT_EQ(s.Present(kWelka), 1) << "she stays to be asked again";

  ShopScene declined;
  declined.caller.money = 0;
  // With the same empty purse, saying no sends her away, whereas trying to buy and failing keeps
  // her there.
  declined.Offer(1, "N", {kQuote});
  EXPECT_EQ(declined.Present(kWelka), 0);
  EXPECT_EQ(declined.caller.money, 0);
}

// What each priced item costs and does, bought with the money on hand.
TEST(Shop, EveryPricedItemCostsItsShareAndDeliversItsEffect) {
  using Check = std::function<void(ShopScene&)>;
  struct Case {
    // Items 5, 11 and 13 are absent here and have tests of their own: the prize box, the Barb and
    // the chip.
    int item;
    int32_t money, experience;
    // Prices are shares rounded down: item 1 takes a third of 3,000, item 2 a quarter, items 3 and
    // 19 the whole purse. Item 7 goes by experience instead: 1,999 / 100 is 19, where a hundredth
    // of the money would be 1.
    int32_t price;
    const char* shown;  // nullptr: no message of its own
    Check effect;
  } cases[] = {
      {1, 3000, 500, 1000, nullptr, [](ShopScene& s) { EXPECT_TRUE(s.flags.gunCarried); }},
      {2, 3000, 500, 750, nullptr, [](ShopScene& s) { EXPECT_TRUE(s.flags.knifeCarried); }},
      {3, 12345, 500, 12345, nullptr, [](ShopScene& s) { EXPECT_TRUE(s.flags.rhinoBombCarried); }},
      {4, 600, 500, 100, "It's a piece of junk.", nullptr},
      {6, 250, 500, 2, "I'll add this to your ship now.",
       [](ShopScene& s) { EXPECT_EQ(s.caller.shieldPower, 410); }},
      {7, 100, 1999, 19, "Get 1 experience!", [](ShopScene& s) { EXPECT_EQ(s.caller.experience, 2000); }},
      {8, 100, 12, 2, "I'll add this to your ship now.", [](ShopScene& s) { EXPECT_EQ(s.caller.reactorUnits, 8); }},
      {9, 100, 500, 10, "Get 2 shields!", [](ShopScene& s) { EXPECT_EQ(s.caller.shieldPower, 402); }},
      {10, 100, 500, 1, "Get 1,000 fighters!", [](ShopScene& s) { EXPECT_EQ(s.caller.fighters, 501000); }},
      {12, 100, 500, 25, "knife!", [](ShopScene& s) { EXPECT_TRUE(s.flags.knifeCarried); }},
      {14, 600, 500, 100, "Better learn your lesson!", nullptr},
      {15, 100, 500, 1, "Just hit P to fire it...",
       [](ShopScene& s) { EXPECT_TRUE(s.flags.plasmaCannonBought); }},
      {16, 100, 500, 2, "Why'd you buy a large brick?", nullptr},
      {17, 100, 1500, 3, "Get 3 holds!", [](ShopScene& s) { EXPECT_EQ(s.caller.cargoSpaces, 603); }},
      {18, 300, 500, 100, "Wow!  A gun!", [](ShopScene& s) { EXPECT_TRUE(s.flags.gunCarried); }},
      {19, 777, 500, 777, "Obliterator!", [](ShopScene& s) { EXPECT_TRUE(s.flags.rhinoBombCarried); }},
      {20, 6, 500, 1, "you were to buy it.", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ShopScene s;
    s.caller.money = c.money;
    s.caller.experience = c.experience;
    // These starting values are the same for each case, and the effect checks above rely on them:
    // 400 shields become 410 with item 6, 500,000 fighters become 501,000 with item 10. Changing
    // one means recomputing the checks.
    s.caller.shieldPower = 400;
    s.caller.reactorUnits = 7;
    s.caller.fighters = 500000;
    s.caller.cargoSpaces = 600;
    s.Offer(c.item, "Y", {kQuote});
    EXPECT_TRUE(s.Said("Cost ya " + util::WithSeparators(c.price) + " - Buy?"));
    EXPECT_TRUE(s.Said("Thanks for the purchase!"));
    EXPECT_EQ(s.caller.money, c.money - c.price);
    if (c.shown) {
      EXPECT_TRUE(s.Said(c.shown));
    }
    // A case given nullptr holds an empty function, and calling that would throw.
    if (c.effect) c.effect(s);
    EXPECT_EQ(s.Present(kWelka), 1);
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(Shop, TheChipBringsEveryoneBackWelkaIncluded) {
  ShopScene s;
  // Welka is marked absent as well. The shop is entered directly rather than through her table, so
  // she can still sell the chip that brings her back.
  for (int k = 1; k <= 9; ++k) s.Present(k) = 0;
  s.caller.experience = 5000;
  s.Offer(13, "Y", {kQuote});
  // The scene starts with 1,000 money, so the chip cost 5.
  EXPECT_EQ(s.caller.money, 995);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(s.Present(k), 1) << k;
  EXPECT_TRUE(s.Said("Talk to everyone again!"));
}

TEST(Shop, GainsAtTheTopOfTheRangeStayThere) {
  ShopScene s;
  s.caller.money = 1000;
  // There are 3 points of room, less than the 10 this item added to 400 shields above, so the sum
  // has to be capped.
  s.caller.shieldPower = INT32_MAX - 3;
  s.Offer(6, "Y", {kQuote});
  EXPECT_EQ(s.caller.shieldPower, INT32_MAX);

  // Every amount the shop adds to, bought with a record at the top of its ranges.
  for (int item : {6, 7, 8, 9, 10, 17}) {
    SCOPED_TRACE(item);
    ShopScene top;
    // A reference, so the checks after the sale read the record the shop changed.
    host::PlayerRecord& p = top.caller;
    p.money = p.experience = p.shieldPower = p.reactorUnits = p.fighters = p.cargoSpaces = INT32_MAX;
    top.Offer(item, "Y", {kQuote});
    // The fields start at their maximum, so unchanged values would also pass if nothing was sold;
    // the thanks rule that out. Money is left unchecked because the price comes off it.
    EXPECT_TRUE(top.Said("Thanks for the purchase!"));
    EXPECT_EQ(p.experience, INT32_MAX);
    EXPECT_EQ(p.shieldPower, INT32_MAX);
    EXPECT_EQ(p.reactorUnits, INT32_MAX);
    EXPECT_EQ(p.fighters, INT32_MAX);
    EXPECT_EQ(p.cargoSpaces, INT32_MAX);
  }

  // The reward of a won fight.
  ShopScene barb;
  barb.caller.experience = INT32_MAX - 10;
  // Y accepts the fight, then its keys and draws follow. No quote is scripted, as a fight does not
  // end in the common answer.
  barb.Offer(11, std::string("Y") + WonFightKeys(), WonFight(4));
  // The reward is a fiftieth of the experience held: (INT32_MAX - 10) / 50 is 42,949,672. Only 10
  // of it fit.
  EXPECT_TRUE(barb.Said("You collect 42,949,672 experience!"));
  EXPECT_EQ(barb.caller.experience, INT32_MAX);

  ShopScene speaker;
  speaker.caller.money = INT32_MAX;
  speaker.caller.experience = INT32_MAX;
  speaker.Offer(7, "Y", {kQuote});
  EXPECT_EQ(speaker.caller.experience, INT32_MAX);
  EXPECT_EQ(speaker.caller.money, INT32_MAX - INT32_MAX / 100);
}

TEST(Shop, ThePrizeBoxDoublesAndStopsAtTheTop) {
  struct Case {
    // 1,073,741,823 is the largest amount whose double still fits, giving 2,147,483,646. One more
    // would double to one past INT32_MAX and is capped.
    int32_t money, after;
  } cases[] = {{1073741823, 2147483646}, {1073741824, INT32_MAX}, {INT32_MAX, INT32_MAX}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    ShopScene s;
    s.caller.money = c.money;
    // Random(5) chooses what the box does: 0 closing time, 1 doubles the money, 2 halves it, 3
    // does nothing, 4 starts a fight. It comes after the item draw and before the quote.
    s.Offer(5, "Y", {{5, 1}, kQuote});
    EXPECT_EQ(s.caller.money, c.after);
    EXPECT_TRUE(s.Said("Double your money!"));
    EXPECT_EQ(s.Present(kWelka), 1);
  }
}

TEST(Shop, ThePrizeBoxsOtherOutcomes) {
  ShopScene half;
  half.caller.money = 1001;
  half.Offer(5, "\r", {{5, 2}, kQuote});  // anything but N opens it
  // Half of 1,001 is rounded down to 500.
  EXPECT_EQ(half.caller.money, 500);

  ShopScene nothing;
  nothing.Offer(5, "Y", {{5, 3}});
  EXPECT_TRUE(nothing.Said("Strange... nothing's happening..."));
  EXPECT_EQ(nothing.caller.money, 1000);
  EXPECT_EQ(nothing.Present(kWelka), 1);

  ShopScene refused;
  // A refused box is never opened, so its Random(5) is missing from the script. The small n counts
  // as N.
  refused.Offer(5, "n", {kQuote});
  EXPECT_TRUE(refused.Said("Then leave.  NOW!"));
  EXPECT_EQ(refused.Present(kWelka), 0);
}

TEST(Shop, ThePrizeBoxsClosingTime) {
  ShopScene s;
  // The visit returns 0 here, and dayEnded below tells that the day is over.
  EXPECT_EQ(s.Offer(5, "Y", {{5, 0}}), 0);
  EXPECT_TRUE(s.Said("WHAT THE...."));
  EXPECT_TRUE(s.Said("Uhhhhh..."));
  EXPECT_TRUE(s.dayEnded);
  EXPECT_EQ(ColourAt(s.Screen(), 1, 1).bg, 3) << "the screen cleared in cyan";
  EXPECT_EQ(s.caller.money, 1000);
}

TEST(Shop, ThePrizeBoxsFightPaysThenTovikThrowsThePlayerOut) {
  ShopScene s;
  s.caller.organization = 1;
  s.caller.experience = 5000;
  // The box outcome has to stand before the fight's draws, since they are used in this order.
  std::vector<Draw> d{{5, 4}};
  for (const Draw& x : WonFight(1)) d.push_back(x);
  s.Offer(5, std::string("Y") + WonFightKeys(), d);
  EXPECT_TRUE(s.Said("Way to go!  You killed ????" "!"));
  EXPECT_TRUE(s.Said("You collect 100 experience!"));
  // A fiftieth of 5,000 is 100.
  EXPECT_EQ(s.caller.experience, 5100);
  EXPECT_TRUE(s.Said("It's Tovik!"));
  EXPECT_EQ(s.caller.organization, 0);
  EXPECT_TRUE(s.dayEnded);
  EXPECT_TRUE(s.Draws().Done());
}

TEST(Shop, TheBarbIsAFightWithWelkaAndItsReward) {
  ShopScene s;
  s.caller.organization = 2;
  s.caller.experience = 1000;
  s.Offer(11, std::string("Y") + WonFightKeys(), WonFight(4));
  EXPECT_TRUE(s.Said("Way to go!  You killed Welka!"));
  // A fiftieth of 1,000 would be 20, so the minimum of 25 applies.
  EXPECT_TRUE(s.Said("You collect 25 experience!")) << "at least 25";
  EXPECT_EQ(s.caller.experience, 1025);
  EXPECT_EQ(s.caller.organization, 0);
  EXPECT_TRUE(s.dayEnded);
  EXPECT_EQ(s.caller.money, 1000) << "the Barb has no price";

  ShopScene pansy;
  pansy.Offer(11, "N", {kQuote});
  EXPECT_TRUE(pansy.Said("YOU PANSY!"));
  EXPECT_EQ(pansy.Present(kWelka), 0);

  ShopScene lost;
  // A lost fight ends the visit with code 3 and leaves the player in a pod.
  EXPECT_EQ(lost.Offer(11, "YFFF", LostFight(4)), 3);
  EXPECT_EQ(lost.caller.inPod, 1);
}

TEST(Shop, EveryByteAtTheOfferOnlyYSaysYes) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    ShopScene s;
    const bool yes = b == 'Y' || b == 'y';
    // A byte the input reads past (a NUL) leaves the prompt to the N after it.
    s.Answers("N");
    // After a yes the shop draws an item, and the N then refuses that. Any other byte ends the
    // talk at the offer, so just the quote is drawn.
    if (yes) {
      s.Draws({{20, 3}, kQuote});  // the supercannon, then declined
    } else {
      s.Draws({kQuote});
    }
    // The byte goes straight onto the line and so reaches the prompt ahead of the N. Building the
    // string by length keeps a NUL, which a C string would drop.
    s.tk.line.Queue(std::string(1, static_cast<char>(b)));
    s.Shop();
    EXPECT_EQ(s.Present(kWelka), 0);
    EXPECT_EQ(s.caller.money, 1000);
    // The scripted draws tell the two paths apart. Whether the N was used is not checked, because
    // most bytes settle the offer themselves.
    EXPECT_TRUE(s.Draws().Done());
  }
}

}  // namespace
}  // namespace kiv::test
