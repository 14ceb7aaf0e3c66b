// The bar counter: steal a beernut, or hear a quote.
#include "bar/Bar.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
void steal(bar::Bar& bar) {
  bar.Say("`9You sure?  There are consequences... [`!N`9]:`% ");
  if (bar.Key() != 'Y') {
    barChatter(bar);
    return;
  }
  bar.flags.beernutTries += 1;
  int32_t& exp = bar.Caller().Experience;
  switch (bar.Random(4)) {
    case 0: {
      int32_t loss = exp / 50;
      if (loss <= 0) loss = exp > 1 ? 1 : 0;
      exp -= loss;
      bar.Say("`9You lunge...|`!The bartender turns...|`@THOCK!|`9You lose `$" + bar.Commas(loss) +
              "`9 experience!");
      return;
    }
    case 1: {
      int32_t gain = std::max<int32_t>(1, exp / 75);
      exp = bar.Plus(exp, gain);
      bar.Say("`9You lunge...|`#<SWIPE>...|`9MUNCH. MUNCH. MUNCH MUNCH. MUNCH. `!Urp.|"
              "`9MMMMmmmmmm.  Beer Nuts.|`9You gain `$" + bar.Commas(gain) + "`9 experience!");
      bar.flags.beernutStolen = true;
      return;
    }
    case 2: bar.Say("`9You lunge...|`#<SWIPE>...|`@DAMN!|`9You dropped it."); return;
    default:
      bar.Say("`9Tovik's immortal kind words `!(`#Don't Steal`!)|`9echo through your head.|"
              "`9You change your mind.");
      return;
  }
}
}  // namespace

void bartender(bar::Bar& bar) {
  bar.Say("`9[`!S`9]teal a beernut, or [`!L`9]isten to Quotes?");
  switch (bar.Key()) {
    case 'S': steal(bar); return;
    case 'L': bar.Say("`3" + bar.Quote()); return;
    default: barChatter(bar); return;
  }
}

}  // namespace kiv::encounters
