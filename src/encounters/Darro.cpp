// Darro of the Alliance: his favour, his warnings, and the Alliance for
// those Kresk has turned away.
#include <algorithm>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Dialogue.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "encounters/Encounters.h"
#include "encounters/Factions.h"
#include "games/Fight.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
using namespace faction;
constexpr int kDarro = bar::who::kDarro, kKresk = bar::who::kKresk;
// Dispatch rolls a new topic only while the stored one is 0, so this mark is not overwritten by
// the next talk.
constexpr int16_t kAlreadyAsked = 120;  // his topic once he has told how it goes today

void HowGoesIt(bar::Dialogue& talk, bar::Ledger& books) {
  if (books.TopicOfDay(kDarro) == kAlreadyAsked) {
    talk.Say("`9I believe we already discussed that");
    return;
  }
  talk.Say("`9Oh, thanks for asking!|`%");
  // Marked before the roll, so the answer is used up whichever of the three it is.
  books.TopicOfDay(kDarro) = kAlreadyAsked;
  switch (talk.Random(3)) {
    case 0: {
      int32_t& money = books.Caller().money;
      // One percent of the money, at least 1: 25,000 brings 250, and 40 brings 1. A player in debt
      // also gets 1.
      const int32_t gift = std::max<int32_t>(1, money / 100);
      talk.Say("`9I won big in Tron!|`9Here's `$" + util::WithSeparators(gift) + "`9 for you!");
      bar::Gain(money, gift);
      return;
    }
    case 1: talk.Say("`9Actually, I didn't do too well at the MCR..."); return;
    default: talk.Say("`9I heard that Kiv has a gun!"); return;
  }
}

void FriendlyTalk(bar::Dialogue& talk, bar::Ledger& books) {
  talk.Say("`9Hello friend!|`%");
  talk.Say("`9Say: [`!1`9] You need any favors done?|`9[`!2`9] How goes it?|`9[`!3`9] Get lost, prep fool!  [`!2`9]:");
  switch (talk.Key()) {
    case '1':
      talk.Say("`9Well, that Kresk character|`9really bothers me.|`9He's so evil.  I wish someone would...|"
                "`9you know, take care of him`9|`%");
      // Darro's own state carries the mission. KreskEncounter looks for it and offers the attack,
      // and until it changes Darro just asks about Kresk.
      books.QuestState(kDarro) = kOnMission;
      talk.Say("`7I think he means to go kill Kresk...");
      return;
    case '3':
      talk.Say("`9You make me quite angry!|`9Leave now, before I lose my temper!");
      // Starts the ladder in DarroEncounter: the next two visits move it to the second and the
      // final warning, and the one after that is the fight.
      books.QuestState(kDarro) = kFirstWarning;
      return;
    // Key 2 has no case of its own, since it is the default answer and shares this branch with
    // unlisted keys.
    default: HowGoesIt(talk, books); return;
  }
}

// The player works for Kresk and comes to do the deed.
void KreskSentYou(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  talk.Say("`4Attack? `9[`!Y`9]:");
  if (talk.Key() == 'N') {
    talk.Say("`9You hear a voice from across the bar...|`!\"`4YOU FRIGGIN' IDIOT!`!\" `9screams Kresk|`%");
    games::InstyPod(talk, books, screen);
  }
  games::Fight(talk, books, screen, "Darro", 3);
  FightReward(talk, books, 10);
  games::OwnerThrowsYouOut(talk);
  books.EndDay();
}
}  // namespace

// Darro's own state is settled first, then Kresk's, and the player's organization last. Warnings
// and a running mission therefore hold even for a player who is no longer in the Alliance.
void DarroEncounter(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  // These are references into the ledger, so the assignments below change the stored quest states.
  int16_t& d = books.QuestState(kDarro);
  int16_t& k = books.QuestState(kKresk);
  host::PlayerRecord& p = books.Caller();
  switch (d) {
    case kFinalWarning:
      talk.Say("`9You will regret this, fool!|`%");
      games::Fight(talk, books, screen, "Darro", 4);
      FightReward(talk, books, 10);
      p.organization = kNeutral;
      books.EndDay();
      return;
    case kSecondWarning:
      talk.Say("`9Last CHANCE!  LEAVE!|`9Or I might be forced|`9to do something I don't want to...");
      d = kFinalWarning;
      return;
    case kFirstWarning:
      talk.Say("`9Please, LEAVE!  Or I might be forced|`9to do something I don't want to...");
      d = kSecondWarning;
      return;
    case kOnMission: talk.Say("`9What about Kresk?"); return;
    default: break;
  }
  // The mission Kresk gave is kept in his state, not Darro's. It is tested before the organization
  // because such a player would otherwise be sent off as a stranger.
  if (k == kOnMission) {
    KreskSentYou(talk, books, screen);
    return;
  }
  // Kresk's TurnedDown leaves this state behind. A player outside the Alliance gets the offer;
  // after joining, k keeps its value until the next visit, where the branch above clears it and
  // goes on to FriendlyTalk.
  if (k == kFirstWarning) {
    if (Alliance(p)) {
      k = 0;  // turned away by Kresk, welcome here
    } else {
      talk.Say("`9You want to change to Alliance? [`!Y`9]:");
      // Any key but N joins. A refusal falls through to the check below and gets the departure
      // text.
      if (talk.Key() != 'N') {
        p.organization = kAlliance;
        talk.Say("`9Yes!  You joined!");
        return;
      }
    }
  }
  if (!Alliance(p)) {
    talk.Say(books.Character(kDarro).departureText);
    return;
  }
  FriendlyTalk(talk, books);
}

}  // namespace kiv::encounters
