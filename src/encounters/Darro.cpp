// Darro of the Alliance: his favour, his warnings, and the Alliance for
// those Kresk has turned away.
#include <algorithm>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Scene.h"
#include "encounters/Encounters.h"
#include "encounters/Factions.h"
#include "games/Fight.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
using namespace faction;
constexpr int kDarro = bar::who::kDarro, kKresk = bar::who::kKresk;
constexpr int16_t kAlreadyAsked = 120;  // his topic once he has told how it goes today

void howGoesIt(bar::Scene& scene) {
  if (scene.TopicOfDay(kDarro) == kAlreadyAsked) {
    scene.Say("`9I believe we already discussed that");
    return;
  }
  scene.Say("`9Oh, thanks for asking!|`%");
  scene.TopicOfDay(kDarro) = kAlreadyAsked;
  switch (scene.Random(3)) {
    case 0: {
      int32_t& money = scene.Caller().Money;
      const int32_t gift = std::max<int32_t>(1, money / 100);
      scene.Say("`9I won big in Tron!|`9Here's `$" + util::WithSeparators(gift) + "`9 for you!");
      bar::Gain(money, gift);
      return;
    }
    case 1: scene.Say("`9Actually, I didn't do too well at the MCR..."); return;
    default: scene.Say("`9I heard that Kiv has a gun!"); return;
  }
}

void friendlyTalk(bar::Scene& scene) {
  scene.Say("`9Hello friend!|`%");
  scene.Say("`9Say: [`!1`9] You need any favors done?|`9[`!2`9] How goes it?|`9[`!3`9] Get lost, prep fool!  [`!2`9]:");
  switch (scene.Key()) {
    case '1':
      scene.Say("`9Well, that Kresk character|`9really bothers me.|`9He's so evil.  I wish someone would...|"
                "`9you know, take care of him`9|`%");
      scene.QuestState(kDarro) = kOnMission;
      scene.Say("`7I think he means to go kill Kresk...");
      return;
    case '3':
      scene.Say("`9You make me quite angry!|`9Leave now, before I lose my temper!");
      scene.QuestState(kDarro) = kFirstWarning;
      return;
    default: howGoesIt(scene); return;
  }
}

// The player works for Kresk and comes to do the deed.
void kreskSentYou(bar::Scene& scene) {
  scene.Say("`4Attack? `9[`!Y`9]:");
  if (scene.Key() == 'N') {
    scene.Say("`9You hear a voice from across the bar...|`!\"`4YOU FRIGGIN' IDIOT!`!\" `9screams Kresk|`%");
    games::instyPod(scene);
  }
  games::fight(scene, "Darro", 3);
  fightReward(scene, 10);
  games::ownerThrowsYouOut(scene);
  scene.EndDay();
}
}  // namespace

void darroEncounter(bar::Scene& scene) {
  int16_t& d = scene.QuestState(kDarro);
  int16_t& k = scene.QuestState(kKresk);
  host::PlayerRecord& p = scene.Caller();
  switch (d) {
    case kFinalWarning:
      scene.Say("`9You will regret this, fool!|`%");
      games::fight(scene, "Darro", 4);
      fightReward(scene, 10);
      p.Organization = kNeutral;
      scene.EndDay();
      return;
    case kSecondWarning:
      scene.Say("`9Last CHANCE!  LEAVE!|`9Or I might be forced|`9to do something I don't want to...");
      d = kFinalWarning;
      return;
    case kFirstWarning:
      scene.Say("`9Please, LEAVE!  Or I might be forced|`9to do something I don't want to...");
      d = kSecondWarning;
      return;
    case kOnMission: scene.Say("`9What about Kresk?"); return;
    default: break;
  }
  if (k == kOnMission) {
    kreskSentYou(scene);
    return;
  }
  if (k == kFirstWarning) {
    if (Alliance(p)) {
      k = 0;  // turned away by Kresk, welcome here
    } else {
      scene.Say("`9You want to change to Alliance? [`!Y`9]:");
      if (scene.Key() != 'N') {
        p.Organization = kAlliance;
        scene.Say("`9Yes!  You joined!");
        return;
      }
    }
  }
  if (!Alliance(p)) {
    scene.Say(scene.Character(kDarro).departureText);
    return;
  }
  friendlyTalk(scene);
}

}  // namespace kiv::encounters
