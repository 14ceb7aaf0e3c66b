/*
 * Turns an item number into a name, a price and its effects on the caller. A sale asks Price
 * first, then ApplyLasting once the money is taken, and Deliver last. The amount granted travels
 * from ApplyLasting to Deliver, because by then the record has changed and the share could no
 * longer be worked out from it. The case numbers in both switches are row numbers of the table, so
 * the three must be kept in step.
 */
#include "encounters/ShopItems.h"

#include <algorithm>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Dialogue.h"
#include "bar/Ledger.h"
#include "util/Text.h"

namespace kiv::encounters::shop {

namespace {
enum class Base { None, Money, Experience };

// The divisor must not be zero, as ShareOf divides by it. The larger it is the cheaper the item: 1
// asks for the whole amount, 100 for a hundredth.
struct Item {
  const char* name;
  Base base;  // what the price is a share of
  int divisor;
};

// The row number is the item number, so moving a row changes which effect its name gets. Row 0 is
// a filler that lets the items count from 1. A row too few would still compile and leave the last
// one with a null name and a divisor of 0.
constexpr Item kTable[kItems + 1] = {
    {"", Base::None, 1},
    {"gun", Base::Money, 3},
    {"knife", Base::Money, 4},
    {"obliterator", Base::Money, 1},
    {"supercannon", Base::Money, 6},
    {"crackerjack", Base::None, 1},
    {"shield", Base::Money, 100},
    {"speaker", Base::Experience, 100},
    {"reactor unit", Base::Experience, 5},
    {"Proudest Monkey", Base::Experience, 50},
    {"wedge", Base::Experience, 1000},
    {"Barb", Base::None, 1},
    {"leatherman", Base::Money, 4},
    {"chip", Base::Experience, 1000},
    {"bone", Base::Money, 6},
    {"plasma cannon", Base::Money, 100},
    {"large brick", Base::Money, 50},
    {"Dellwick", Base::Experience, 500},
    {"9mm beretta", Base::Money, 3},
    {"black rhino", Base::Money, 1},
    {"fusion cannon", Base::Money, 6},
};

// A number out of range reads the nearest row: below 0 the empty filler, above 20 the last item.
const Item& At(int item) { return kTable[std::clamp(item, 0, kItems)]; }

// A share of an amount, at least 1.
int32_t ShareOf(int32_t amount, int divisor) { return std::max<int32_t>(1, amount / divisor); }

void WelkaSays(bar::Dialogue& talk, const std::string& words) {
  talk.Say("`9Welka turns to you, and says..|`!\"" + words);
}

void Junk(bar::Dialogue& talk) {
  talk.Say("`9As soon as you look at your|`9purchase, you realize what a fool|`9you were to buy it.|`9");
  talk.Say("`9It's a piece of junk.|`9Better learn your lesson!|`9");
}

// The `$ colour stays in force after the number, so the messages follow it with `9 to get back to
// the text colour.
std::string Amount(int32_t n) { return "`$" + util::WithSeparators(n); }
}  // namespace

std::string ItemName(int item) { return At(item).name; }

// With 1,000 in money the gun costs 333; with 2 in money the knife's share is 0 and is raised to
// 1. Prices based on experience take no account of the money held, so they can be more than the
// caller can pay.
int32_t Price(bar::Ledger& books, int item) {
  const Item& it = At(item);
  const host::PlayerRecord& p = books.Caller();
  switch (it.base) {
    case Base::Money: return ShareOf(p.money, it.divisor);
    case Base::Experience: return ShareOf(p.experience, it.divisor);
    case Base::None: return 1;
  }
  return 1;
}

// Each share is worked out before Gain changes the field it comes from, and the result is the
// amount handed to Gain. Items with no lasting effect, and the one that brings everyone back, give
// 0.
int32_t ApplyLasting(bar::Ledger& books, int item) {
  host::PlayerRecord& p = books.Caller();
  int32_t n = 0;
  switch (item) {
    case 6: n = 10; bar::Gain(p.shieldPower, n); break;
    // With 10,000 experience the speaker costs 100 in money and gives 5 experience.
    case 7: n = ShareOf(p.experience, 2000); bar::Gain(p.experience, n); break;
    case 8: n = 1; bar::Gain(p.reactorUnits, n); break;
    // The share is at least 1, so a caller without shields still gets one. Fighters and cargo
    // spaces below work the same way.
    case 9: n = ShareOf(p.shieldPower, 200); bar::Gain(p.shieldPower, n); break;
    case 10: n = ShareOf(p.fighters, 500); bar::Gain(p.fighters, n); break;
    case 13:
      // Both ends of the range are included. This sets the same flag that sending a character away
      // clears, so those who left today are back.
      for (int k = bar::who::kFirst; k <= bar::who::kLast; ++k) books.Present(k) = 1;
      break;
    case 17: n = ShareOf(p.cargoSpaces, 200); bar::Gain(p.cargoSpaces, n); break;
    default: break;
  }
  return n;
}

// Sets only the flags of this visit; n is printed and never added again, as ApplyLasting has
// already booked it. Several items share a flag: 12 counts as the knife, 18 as the gun and 19 as
// the obliterator.
void Deliver(bar::Dialogue& talk, bar::Ledger& books, int item, int32_t n) {
  bar::VisitFlags& f = books.Flags();
  switch (item) {
    case 1: f.gunCarried = true; return;
    case 2: f.knifeCarried = true; return;
    case 3: f.rhinoBombCarried = true; return;
    case 4: case 14: case 20: Junk(talk); return;
    case 6: case 8: WelkaSays(talk, "`9I'll add this to your ship now.|`9"); return;
    case 7: talk.Say("`9You're cool now!|`9Get " + Amount(n) + "`9 experience!|`9"); return;
    case 9: talk.Say("`9You're proud now!|`9Get " + Amount(n) + "`9 shields!|`9"); return;
    case 10: talk.Say("`9You're fighting now!|`9Get " + Amount(n) + "`9 fighters!|`9"); return;
    case 12:
      talk.Say("`9Hey!  This is like the...|`9knife!|`9");
      f.knifeCarried = true;
      return;
    case 13: talk.Say("`9Talk to everyone again!|`9"); return;
    case 15:
      WelkaSays(talk, "`9Just hit P to fire it...|`9Only works in the main room.|`9");
      f.plasmaCannonBought = true;
      return;
    case 16: WelkaSays(talk, "`9That was pretty stupid.|`9Why'd you buy a large brick?|`9"); return;
    case 17: talk.Say("`9You're full now!|`9Get " + Amount(n) + "`9 holds!|`9"); return;
    case 18:
      talk.Say("`9Wow!  A gun!|`9");
      f.gunCarried = true;
      return;
    case 19:
      talk.Say("`9Hey!  This is like the...|`9Obliterator!|`9");
      f.rhinoBombCarried = true;
      return;
    default: return;
  }
}

}  // namespace kiv::encounters::shop
