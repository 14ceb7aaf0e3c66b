// Welka, the junk dealer: one item a talk, the prize box and the Barb.
#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Dialogue.h"
#include "bar/FloorView.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "encounters/Encounters.h"
#include "encounters/ShopItems.h"
#include "games/Fight.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int kWelka = bar::who::kWelka;
constexpr int kCyan = 3;
constexpr int kPause = 100;  // hundredths

// Takes Welka off the floor for today but leaves the bar chatter to the caller, which runs
// BarChatter once afterwards.
void SendAway(bar::Dialogue& talk, bar::Ledger& books) {
  books.Present(kWelka) = 0;
  talk.Say("`9Fine then.|`9BEAT IT!|`9");
}

// A won fight in the shop: the reward, then Tovik throws the player out.
void AfterShopFight(bar::Dialogue& talk, bar::Ledger& books) {
  FightReward(talk, books, 50);
  games::OwnerThrowsYouOut(talk);
  // Organization 0 is the value TraderDesk turns away, so losing the faction here also costs the
  // player the Trader's desk.
  books.Caller().organization = 0;
  books.EndDay();
}

void PrizeBox(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor) {
  talk.Say("`9So, you want the prize inside? [`!Y`9]:");
  // Yes is the default here: only N refuses, and every other key opens the box. The other
  // questions in the shop need a Y.
  if (talk.Key() == 'N') {
    talk.Say("`9Then leave.  NOW!|`9");
    books.Present(kWelka) = 0;
    BarChatter(talk, books, floor);
    return;
  }
  int32_t& money = books.Caller().money;
  // Five outcomes, drawn as 0 to 4; 4 lands in the default case, the fight.
  switch (talk.Random(5)) {
    case 0:
      talk.Say("`9WHAT THE....");
      screen.Pause(kPause);
      screen.SetBackground(kCyan);
      screen.ClearScreen();
      talk.Say("`9Uhhhhh...");
      screen.Pause(kPause);
      books.EndDay();
      return;
    case 1:
      talk.Say("`9Double your money!|`9");
      bar::Gain(money, money);  // at the top of the range it stays there
      BarChatter(talk, books, floor);
      return;
    case 2:
      talk.Say("`9Take half your money!|`9");
      // Whole division rounds down, so 7 becomes 3 and a last single coin is lost.
      money /= 2;
      BarChatter(talk, books, floor);
      return;
    case 3: talk.Say("`9Strange... nothing's happening..."); return;
    default:
      games::Fight(talk, books, screen, "????", 1);
      AfterShopFight(talk, books);
      return;
  }
}

// Only Y starts the fight, which goes on to AfterShopFight. On any other key Welka leaves, but
// only after the chatter has run, so the chatter still finds Welka present.
void Barb(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor) {
  talk.Say("`9Buy a BARB?  You wanna FIGHT?|`9WELL? [`!N`9]:");
  if (talk.Key() == 'Y') {
    games::Fight(talk, books, screen, "Welka", 4);
    AfterShopFight(talk, books);
    return;
  }
  talk.Say("`9YOU PANSY!|`9");
  BarChatter(talk, books, floor);
  books.Present(kWelka) = 0;
}

// Splits a sale around the money. ApplyLasting runs inside OfferPrice as the callback and leaves
// its amount in granted; Deliver runs only after a completed purchase and prints that amount. The
// lambda holds references to locals, which is sound because OfferPrice calls it before returning.
void Sell(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor, int item) {
  int32_t granted = 0;
  const auto paid = [&] { granted = shop::ApplyLasting(books, item); };
  if (!OfferPrice(talk, books, floor, shop::Price(books, item), paid)) return;
  shop::Deliver(talk, books, item, granted);
}
}  // namespace

// True only when the money was taken. A refusal sends Welka away, while a player who is merely too
// poor leaves Welka on the floor; the chatter follows in all three cases. The callback may be
// empty.
bool OfferPrice(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor, int32_t price,
                const std::function<void()>& paid) {
  talk.Say("`9Cost ya `$" + util::WithSeparators(price) + "`9 - Buy? [`!N`9]:");
  bool bought = false;
  if (talk.Key() == 'Y') {
    int32_t& money = books.Caller().money;
    // Having exactly the price is enough. With no money at all even the lowest price, 1, is
    // refused.
    if (money < price) {
      talk.Say("`9You don't have enough money!|`9");
    } else {
      money -= price;
      // What lasts is in the record before the common answer, whose weapon
      // check can end the visit.
      if (paid) paid();
      talk.Say("`9Thanks for the purchase!|`9");
      bought = true;
    }
  } else {
    SendAway(talk, books);
  }
  BarChatter(talk, books, floor);
  return bought;
}

// Two questions, each needing a Y, stand before any deal; either refusal ends with SendAway and
// the chatter. The item is drawn between them, so the player agrees to look before knowing what is
// offered.
void JunkDealer(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor) {
  talk.Say("`9I got some stuff I wanna get rid of.|`9Interested? [`!N`9]:");
  if (talk.Key() != 'Y') {
    SendAway(talk, books);
    BarChatter(talk, books, floor);
    return;
  }
  // The draw gives 0 to 19; adding 1 makes it an item number from 1 to 20 and keeps the table's
  // empty row 0 from being offered.
  const int item = talk.Random(shop::kItems) + 1;
  talk.Say("`9Aha!  This is JUST the item for you!|`9");
  talk.Say("`9Here's an old `#" + shop::ItemName(item) + "!|`9Interested? [`!N`9]:");
  if (talk.Key() != 'Y') {
    SendAway(talk, books);
    BarChatter(talk, books, floor);
    return;
  }
  // The prize box and the Barb must be caught before Sell, which would otherwise offer them for
  // the price of 1 that an item without a base gets.
  switch (item) {
    case shop::kPrizeBox: PrizeBox(talk, books, screen, floor); return;
    case shop::kBarb: Barb(talk, books, screen, floor); return;
    default: Sell(talk, books, floor, item); return;
  }
}

}  // namespace kiv::encounters
