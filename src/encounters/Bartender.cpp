// The bar counter: steal a beernut, or hear a quote.
#include "bar/Amounts.h"
#include "bar/Scene.h"
#include "util/Text.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
void steal(bar::Scene& scene) {
  scene.Say("`9You sure?  There are consequences... [`!N`9]:`% ");
  if (scene.Key() != 'Y') {
    barChatter(scene);
    return;
  }
  scene.Flags().beernutTries += 1;
  int32_t& exp = scene.Caller().Experience;
  switch (scene.Random(4)) {
    case 0: {
      int32_t loss = exp / 50;
      if (loss <= 0) loss = exp > 1 ? 1 : 0;
      exp -= loss;
      scene.Say("`9You lunge...|`!The bartender turns...|`@THOCK!|`9You lose `$" + util::WithSeparators(loss) +
              "`9 experience!");
      return;
    }
    case 1: {
      int32_t gain = std::max<int32_t>(1, exp / 75);
      exp = bar::Plus(exp, gain);
      scene.Say("`9You lunge...|`#<SWIPE>...|`9MUNCH. MUNCH. MUNCH MUNCH. MUNCH. `!Urp.|"
              "`9MMMMmmmmmm.  Beer Nuts.|`9You gain `$" + util::WithSeparators(gain) + "`9 experience!");
      scene.Flags().beernutStolen = true;
      return;
    }
    case 2: scene.Say("`9You lunge...|`#<SWIPE>...|`@DAMN!|`9You dropped it."); return;
    default:
      scene.Say("`9Tovik's immortal kind words|`!(`#Don't Steal`!)|`9echo through your head.|"
              "`9You change your mind.");
      return;
  }
}
}  // namespace

void bartender(bar::Scene& scene) {
  scene.Say("`9[`!S`9]teal a beernut, or [`!L`9]isten to Quotes?");
  switch (scene.Key()) {
    case 'S': steal(scene); return;
    case 'L': scene.Say("`3" + scene.Quote()); return;
    default: barChatter(scene); return;
  }
}

}  // namespace kiv::encounters
