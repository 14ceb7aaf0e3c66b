// Kresk, the Maraken poster soldier: a mission to kill Darro, a knife to do
// it with, and three warnings before he fights.
#include "bar/Cast.h"
#include "bar/Dialogue.h"
#include "bar/FloorView.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "encounters/Encounters.h"
#include "encounters/Factions.h"
#include "games/Fight.h"

namespace kiv::encounters {

namespace {
using namespace faction;
constexpr int kDarro = bar::who::kDarro, kKresk = bar::who::kKresk;

// Key 3 fights at once and costs the player the Maraken membership. Any other key, the default 1
// included, starts the warnings.
void TurnedDown(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  talk.Say("`9You pretty little good freak.|`9");
  talk.Say("`9Say: [`!1`9] `3I don't have the time|`9[`!2`9] `3Blow off, you ugly fool|"
            "`9[`!3`9] `3You wanna piece of me?|`9Choice: [`!1`9]:");
  if (talk.Key() == '3') {
    talk.Say("`9Yeah, I do!|`%");
    games::Fight(talk, books, screen, "Kresk", 2);
    FightReward(talk, books, 50);
    games::OwnerThrowsYouOut(talk);
    books.Caller().organization = kNeutral;
    books.EndDay();
    return;
  }
  talk.Say("`9Yeah?  Well you leave me alone|`9until you can help.|`9Or you'll regret it.");
  // The same state makes Darro offer the Alliance to a player who is not in it.
  books.QuestState(kKresk) = kFirstWarning;
}

// Refusing the knife does not refuse the mission: both answers reach the state change at the end.
void Mission(bar::Dialogue& talk, bar::Ledger& books) {
  talk.Say("`9Okay.  Plain and simple.  Kill Darro.|`9Want a knife to take with you? [`!Y`9]:");
  if (talk.Key() == 'N') {
    talk.Say("`9You're THAT paranoid of Tovik?");
  } else {
    // The knife is carried openly from here on, and WeaponCheck in the bar's chatter can have the
    // player thrown out for it.
    books.Flags().knifeCarried = true;
    talk.Say("`9Go, then.  Kill him.|`9Beware, he has good weapons.");
  }
  // DarroEncounter reads this and offers the attack, and Kiv offers a gun to a Maraken player who
  // has none.
  books.QuestState(kKresk) = kOnMission;
}

// The player works for Darro and comes to do the deed.
void DarroSentYou(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor) {
  talk.Say("`4Attack? `9[`!Y`9]:");
  // Backing out leaves Darro's mission in place, so the question comes again on the next visit.
  if (talk.Key() == 'N') {
    BarChatter(talk, books, floor);
    return;
  }
  games::Fight(talk, books, screen, "Kresk", 3);
  FightReward(talk, books, 10);
  games::OwnerThrowsYouOut(talk);
  books.EndDay();
}
}  // namespace

void KreskEncounter(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor) {
  // Must come before the Maraken test. Darro gives his mission to Alliance members, and they would
  // get the departure text there and never reach the fight.
  if (books.QuestState(kDarro) == kOnMission) {
    DarroSentYou(talk, books, screen, floor);
    return;
  }
  if (!Maraken(books.Caller())) {
    talk.Say(books.Character(kKresk).departureText);
    return;
  }
  // A reference, so the steps below are stored in the ledger.
  int16_t& k = books.QuestState(kKresk);
  // One step a visit: the first warning becomes the second, the second the final, and a visit
  // after that is the fight. This stands behind the Maraken test, so a player who has changed
  // sides is no longer warned, unlike at Darro's.
  switch (k) {
    case kOnMission: talk.Say("`9You're on a mission, stupid. Complete it."); return;
    case kFinalWarning:
      talk.Say("`9I warned you ENOUGH!|`@Time to DIE, PUNK!|`%");
      games::Fight(talk, books, screen, "Kresk", 4);
      FightReward(talk, books, 10);
      books.Caller().organization = kNeutral;
      books.EndDay();
      return;
    case kSecondWarning:
      talk.Say("`9Alright, you fresh PANSY.|`9If you want a piece of me,|`9Just come back ONE MORE TIME.");
      k = kFinalWarning;
      return;
    case kFirstWarning:
      talk.Say("`9I thought I told you something.|`9Did you MISUNDERSTAND?|`4GO AWAY!");
      k = kSecondWarning;
      return;
    default: break;
  }
  talk.Say("`9Yo, fellow Maraken trader.|`9Wanna do a favor for another Maraken? [`!Y`9]:");
  // Yes is the default, so any key but N accepts and goes on to the knife.
  if (talk.Key() == 'N') {
    TurnedDown(talk, books, screen);
  } else {
    Mission(talk, books);
  }
}

}  // namespace kiv::encounters
