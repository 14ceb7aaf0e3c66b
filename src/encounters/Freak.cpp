// Gorlen, the freak: bottles, foam and the help desk.
#include "bar/Amounts.h"
#include "bar/Dialogue.h"
#include "bar/Ledger.h"
#include "util/Text.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
// The keys are the bracketed letters, not always the initials: T and K belong to the Trader and
// Kresk, so Tamsel is S, Tovik is O and Kiv is I. Another key closes the menu without an answer.
void People(bar::Dialogue& talk) {
  // Tovik opens the second line: five names and the page marker overrun
  // the message line.
  talk.Say("`!There are a lot of us!|"
            "`9[`!T`9]rader, [`!D`9]arro, [`!K`9]resk, Tam[`!S`9]el|"
            "`9T[`!O`9]vik, [`!V`9]essaly, [`!W`9]elka, K[`!I`9]v");
  switch (talk.Key()) {
    case 'T':
      talk.Say("`!The Trader `9sells what he knows:|`9who is where, how the games run.|"
              "`9Half of it is true.  Guess which half.");
      return;
    case 'D':
      talk.Say("`!Darro `9polishes Alliance boots for fun.|`9He can't stand Kresk.|"
              "`9Don't try to be friends with both.");
      return;
    case 'K':
      talk.Say("`!Kresk `9is Maraken to the bone, and mean.|`9He may ask you to finish Darro.|"
              "`9Tovik and Kiv would not be pleased.");
      return;
    case 'S': talk.Say("`5Tamsel?  `9She's a gambler.|`9But be careful, she usually wins!"); return;
    case 'O':
      talk.Say("`!Tovik `9sits.  That's his job.|`9He's the owner, so don't annoy him.");
      return;
    case 'V':
      talk.Say("`!Vessaly `9is always spoiling for a fight.|`9Good company when it gets rough.");
      return;
    case 'W':
      talk.Say("`!Welka `9is a sweetheart.|`9Be nice and she'll help you out.");
      return;
    case 'I': talk.Say("`!Kiv`9 is great to talk to!|`9Just don't be callous..."); return;
    default: return;
  }
}

// One question and one answer per talk, with no way back to the menu. T means Tron here but the
// Trader in the People menu, so the two switches must stay apart.
void HelpDesk(bar::Dialogue& talk) {
  talk.Say("`9Hey, I'm `#Gorlen`9.  I'm a freak.|`9What would you like help on?|"
          "`9[`!P`9]eople, [`!T`9]ron, [`!M`9]CR, The [`!K`9]iv");
  switch (talk.Key()) {
    case 'T':
      talk.Say("`#Tron`9 too fast for ya?|`9Too bad!  The only way to win is to|"
              "`9give yourself lots of space and loop!");
      return;
    case 'M': talk.Say("`7MCR`9!  Waste of dough.|But I hear you can embody a chicken..."); return;
    case 'K':
      talk.Say("`9The Kiv is a bar/meeting place|`9for all of us fugitives from Celo.|"
              "`%Tovikar put us here.  Praise him.");
      return;
    // The one answer that asks again: People shows its own menu and reads a second key.
    case 'P': People(talk); return;
    default: return;
  }
}
}  // namespace

// Of the thirteen rolls, 2 throws the bottle and 6 ends the talk; the other eleven open the help
// desk. The bottle is the one outcome that changes the player's record.
void Gorlen(bar::Dialogue& talk, bar::Ledger& books) {
  switch (talk.Random(13)) {
    case 2: {
      // A reference into the player's record, so the assignments below take effect at once.
      int32_t& shields = books.Caller().shieldPower;
      // A thousandth of the shields, at least 1: 50,000 loses 50, and 300 loses 1 where the
      // division alone would give 0.
      int32_t loss = std::max<int32_t>(1, shields / 1000);
      talk.Say("`!Gorlen `9chucks a `@beer bottle `9at you!|`9Lose `$" + util::WithSeparators(loss) + "`9 shields!");
      shields = bar::Plus(shields, -int64_t{loss});
      // The shields end at 1 or more. At 1 the loss of 1 leads to 0 and is put back to 1, and a
      // player who came with 0 also leaves with 1.
      if (shields < 1) shields = 1;
      return;
    }
    case 6:
      talk.Say("`9You see a slight trace of|`9what appears to be rabid foam|`9on `!Gorlen`9's lips.|"
              "You decide against conversation.");
      return;
    default: HelpDesk(talk); return;
  }
}

}  // namespace kiv::encounters
