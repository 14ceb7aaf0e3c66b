// Kiv, the proprietor: a gun for Kresk's hit men, a fight, a hint, and her
// offer to double the money of whoever brings all three weapons.
#include <climits>

#include "bar/Cast.h"
#include "bar/Scene.h"
#include "encounters/Encounters.h"
#include "encounters/Factions.h"
#include "games/Fight.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
using namespace faction;
constexpr int kKiv = bar::who::kKiv, kKresk = bar::who::kKresk;

void offerFight(bar::Scene& scene) {
  scene.Say("`9Wanna fight? [`!Y`9]:");
  if (scene.Key() == 'N') {
    scene.Say("`9Have it your way, wuss.|`9");
    scene.Present(kKiv) = 0;
    return;
  }
  games::fight(scene, "Kiv", 3);
  fightReward(scene, 50);
  games::ownerThrowsYouOut(scene);
  scene.Caller().Organization = kNeutral;
  scene.EndDay();
}

// Twice the money as a gift: paid only when the three times it makes fits
// in the record and is not below nothing (a debt tripled is no gift).
void doubleMoney(bar::Scene& scene) {
  int32_t& money = scene.Caller().Money;
  const int64_t gift = int64_t{2} * money;
  const int64_t total = money + gift;
  scene.Say("`9Thanks!  Here's `$" + util::WithSeparators(gift) + "`9!|`9");
  if (total < 0 || total > INT32_MAX) {
    scene.Say("`9Sorry, can't do!  Overflow!|`9");
    return;
  }
  money = static_cast<int32_t>(total);  // the weapons stay with the player
}

void threeWeapons(bar::Scene& scene) {
  scene.Say("`9I'll double your money for all|`9three weapons...|`9Got 'em? [`!N`9]:");
  if (scene.Key() != 'Y') return;
  const bar::VisitFlags& f = scene.Flags();
  if (f.knifeCarried && f.gunCarried && f.rhinoBombCarried) {
    doubleMoney(scene);
    return;
  }
  scene.Say("`9You take me for an idiot?!?|`@POW!|`9Ouch...|`9");
  int32_t& shields = scene.Caller().ShieldPower;
  shields -= shields / 100;
  if (shields < 0) shields = 1;
}
}  // namespace

void kivEncounter(bar::Scene& scene) {
  const bool onMission = scene.QuestState(kKresk) == kOnMission;
  if (Maraken(scene.Caller()) && onMission && !scene.Flags().gunCarried) {
    scene.Say("`9You want a gun to fight with? [`!Y`9]:");
    if (scene.Key() == 'N') {
      scene.Say("`9So you want to avoid detection?|`%");
    } else {
      scene.Flags().gunCarried = true;
      scene.Say("`9Be wary of Tovik...|`5");
    }
    return;
  }
  if (onMission) {
    scene.Say("`9I believe you have|`9to complete something.|`%");
    return;
  }
  switch (scene.Random(4)) {
    case 0: offerFight(scene); return;
    case 1:
      scene.Say("`9You could ask the TRADER about|`9ZONE ATOMIC BOMBs...|`@");
      scene.Present(kKiv) = 0;
      return;
    case 2: threeWeapons(scene); return;
    default:
      scene.Say("`9Don't worry about hidden features.|`9There aren't many.");
      scene.Present(kKiv) = 0;
      barChatter(scene);
      return;
  }
}

}  // namespace kiv::encounters
