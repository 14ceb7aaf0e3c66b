// Welka, the junk dealer: one item a talk, the prize box and the Barb.
#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Scene.h"
#include "encounters/Encounters.h"
#include "encounters/ShopItems.h"
#include "games/Fight.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int kWelka = bar::who::kWelka;
constexpr int kCyan = 3;
constexpr int kPause = 100;  // hundredths

void sendAway(bar::Scene& scene) {
  scene.Present(kWelka) = 0;
  scene.Say("`9Fine then.|`9BEAT IT!|`9");
}

// A won fight in the shop: the reward, then Tovik throws the player out.
void afterShopFight(bar::Scene& scene) {
  fightReward(scene, 50);
  games::ownerThrowsYouOut(scene);
  scene.Caller().Organization = 0;
  scene.EndDay();
}

void prizeBox(bar::Scene& scene) {
  scene.Say("`9So, you want the prize inside? [`!Y`9]:");
  if (scene.Key() == 'N') {
    scene.Say("`9Then leave.  NOW!|`9");
    scene.Present(kWelka) = 0;
    barChatter(scene);
    return;
  }
  int32_t& money = scene.Caller().Money;
  switch (scene.Random(5)) {
    case 0:
      scene.Say("`9WHAT THE....");
      scene.Pause(kPause);
      scene.SetBackground(kCyan);
      scene.ClearScreen();
      scene.Say("`9Uhhhhh...");
      scene.Pause(kPause);
      scene.EndDay();
      return;
    case 1:
      scene.Say("`9Double your money!|`9");
      bar::Gain(money, money);  // at the top of the range it stays there
      barChatter(scene);
      return;
    case 2:
      scene.Say("`9Take half your money!|`9");
      money /= 2;
      barChatter(scene);
      return;
    case 3: scene.Say("`9Strange... nothing's happening..."); return;
    default:
      games::fight(scene, "????", 1);
      afterShopFight(scene);
      return;
  }
}

void barb(bar::Scene& scene) {
  scene.Say("`9Buy a BARB?  You wanna FIGHT?|`9WELL? [`!N`9]:");
  if (scene.Key() == 'Y') {
    games::fight(scene, "Welka", 4);
    afterShopFight(scene);
    return;
  }
  scene.Say("`9YOU PANSY!|`9");
  barChatter(scene);
  scene.Present(kWelka) = 0;
}

void sell(bar::Scene& scene, int item) {
  int32_t granted = 0;
  if (!offerPrice(scene, shop::Price(scene, item), [&] { granted = shop::ApplyLasting(scene, item); })) return;
  shop::Deliver(scene, item, granted);
}
}  // namespace

bool offerPrice(bar::Scene& scene, int32_t price, const std::function<void()>& paid) {
  scene.Say("`9Cost ya `$" + util::WithSeparators(price) + "`9 - Buy? [`!N`9]:");
  bool bought = false;
  if (scene.Key() == 'Y') {
    int32_t& money = scene.Caller().Money;
    if (money < price) {
      scene.Say("`9You don't have enough money!|`9");
    } else {
      money -= price;
      // What lasts is in the record before the common answer, whose weapon
      // check can end the visit.
      if (paid) paid();
      scene.Say("`9Thanks for the purchase!|`9");
      bought = true;
    }
  } else {
    sendAway(scene);
  }
  barChatter(scene);
  return bought;
}

void junkDealer(bar::Scene& scene) {
  scene.Say("`9I got some stuff I wanna get rid of.|`9Interested? [`!N`9]:");
  if (scene.Key() != 'Y') {
    sendAway(scene);
    barChatter(scene);
    return;
  }
  const int item = scene.Random(shop::kItems) + 1;
  scene.Say("`9Aha!  This is JUST the item for you!|`9");
  scene.Say("`9Here's an old `#" + shop::ItemName(item) + "!|`9Interested? [`!N`9]:");
  if (scene.Key() != 'Y') {
    sendAway(scene);
    barChatter(scene);
    return;
  }
  switch (item) {
    case shop::kPrizeBox: prizeBox(scene); return;
    case shop::kBarb: barb(scene); return;
    default: sell(scene, item); return;
  }
}

}  // namespace kiv::encounters
