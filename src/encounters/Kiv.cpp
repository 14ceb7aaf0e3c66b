// Kiv, the proprietor: a gun for Kresk's hit men, a fight, a hint, and her
// offer to double the money of whoever brings all three weapons.
#include <climits>

#include "bar/Cast.h"
#include "bar/Dialogue.h"
#include "bar/FloorView.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "encounters/Encounters.h"
#include "encounters/Factions.h"
#include "games/Fight.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
using namespace faction;
constexpr int kKiv = bar::who::kKiv, kKresk = bar::who::kKresk;

void OfferFight(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  talk.Say("`9Wanna fight? [`!Y`9]:");
  if (talk.Key() == 'N') {
    talk.Say("`9Have it your way, wuss.|`9");
    books.Present(kKiv) = 0;
    return;
  }
  games::Fight(talk, books, screen, "Kiv", 3);
  FightReward(talk, books, 50);
  games::OwnerThrowsYouOut(talk);
  books.Caller().organization = kNeutral;
  books.EndDay();
}

// Twice the money as a gift: paid only when the three times it makes fits
// in the record and is not below nothing (a debt tripled is no gift).
void DoubleMoney(bar::Dialogue& talk, bar::Ledger& books) {
  int32_t& money = books.Caller().money;
  const int64_t gift = int64_t{2} * money;
  const int64_t total = money + gift;
  talk.Say("`9Thanks!  Here's `$" + util::WithSeparators(gift) + "`9!|`9");
  if (total < 0 || total > INT32_MAX) {
    talk.Say("`9Sorry, can't do!  Overflow!|`9");
    return;
  }
  money = static_cast<int32_t>(total);  // the weapons stay with the player
}

void ThreeWeapons(bar::Dialogue& talk, bar::Ledger& books) {
  talk.Say("`9I'll double your money for all|`9three weapons...|`9Got 'em? [`!N`9]:");
  if (talk.Key() != 'Y') return;
  const bar::VisitFlags& f = books.Flags();
  if (f.knifeCarried && f.gunCarried && f.rhinoBombCarried) {
    DoubleMoney(talk, books);
    return;
  }
  talk.Say("`9You take me for an idiot?!?|`@POW!|`9Ouch...|`9");
  int32_t& shields = books.Caller().shieldPower;
  shields -= shields / 100;
  if (shields < 0) shields = 1;
}
}  // namespace

void KivEncounter(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor) {
  const bool onMission = books.QuestState(kKresk) == kOnMission;
  if (Maraken(books.Caller()) && onMission && !books.Flags().gunCarried) {
    talk.Say("`9You want a gun to fight with? [`!Y`9]:");
    if (talk.Key() == 'N') {
      talk.Say("`9So you want to avoid detection?|`%");
    } else {
      books.Flags().gunCarried = true;
      talk.Say("`9Be wary of Tovik...|`5");
    }
    return;
  }
  if (onMission) {
    talk.Say("`9I believe you have|`9to complete something.|`%");
    return;
  }
  switch (talk.Random(4)) {
    case 0: OfferFight(talk, books, screen); return;
    case 1:
      talk.Say("`9You could ask the TRADER about|`9ZONE ATOMIC BOMBs...|`@");
      books.Present(kKiv) = 0;
      return;
    case 2: ThreeWeapons(talk, books); return;
    default:
      talk.Say("`9Don't worry about hidden features.|`9There aren't many.");
      books.Present(kKiv) = 0;
      BarChatter(talk, books, floor);
      return;
  }
}

}  // namespace kiv::encounters
