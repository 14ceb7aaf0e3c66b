// The bar counter: steal a beernut, or hear a quote.
#include "bar/Amounts.h"
#include "bar/Dialogue.h"
#include "bar/FloorView.h"
#include "bar/Ledger.h"
#include "util/Text.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
void Steal(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor) {
  talk.Say("`9You sure?  There are consequences... [`!N`9]:`% ");
  if (talk.Key() != 'Y') {
    BarChatter(talk, books, floor);
    return;
  }
  // Counted before the roll, so a confirmed try counts whatever comes of it.
  books.Flags().beernutTries += 1;
  int32_t& exp = books.Caller().experience;
  switch (talk.Random(4)) {
    case 0: {
      // A fiftieth of the experience, but at least 1 while there is more than 1 to take: 5,000
      // loses 100, 30 loses 1. A player at 1 or below loses nothing, so this never takes anyone
      // down to 0.
      int32_t loss = exp / 50;
      if (loss <= 0) loss = exp > 1 ? 1 : 0;
      exp -= loss;
      talk.Say("`9You lunge...|`!The bartender turns...|`@THOCK!|`9You lose `$" + util::WithSeparators(loss) +
              "`9 experience!");
      return;
    }
    case 1: {
      // A seventy-fifth, at least 1: 7,500 gains 100, and 50 gains 1 although the division gives
      // 0.
      int32_t gain = std::max<int32_t>(1, exp / 75);
      exp = bar::Plus(exp, gain);
      talk.Say("`9You lunge...|`#<SWIPE>...|`9MUNCH. MUNCH. MUNCH MUNCH. MUNCH. `!Urp.|"
              "`9MMMMmmmmmm.  Beer Nuts.|`9You gain `$" + util::WithSeparators(gain) + "`9 experience!");
      books.Flags().beernutStolen = true;
      return;
    }
    case 2: talk.Say("`9You lunge...|`#<SWIPE>...|`@DAMN!|`9You dropped it."); return;
    default:
      talk.Say("`9Tovik's immortal kind words|`!(`#Don't Steal`!)|`9echo through your head.|"
              "`9You change your mind.");
      return;
  }
}
}  // namespace

// Keys other than S and L count as declining and go to BarChatter, which may start a random event
// before its quote.
void Bartender(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor) {
  talk.Say("`9[`!S`9]teal a beernut, or [`!L`9]isten to Quotes?");
  switch (talk.Key()) {
    case 'S': Steal(talk, books, floor); return;
    case 'L': talk.Say("`3" + talk.Quote()); return;
    default: BarChatter(talk, books, floor); return;
  }
}

}  // namespace kiv::encounters
