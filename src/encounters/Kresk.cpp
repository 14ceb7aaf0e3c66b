// Kresk, the Maraken poster soldier: a mission to kill Darro, a knife to do
// it with, and three warnings before he fights.
#include "bar/Cast.h"
#include "bar/Scene.h"
#include "encounters/Encounters.h"
#include "encounters/Factions.h"
#include "games/Fight.h"

namespace kiv::encounters {

namespace {
using namespace faction;
constexpr int kDarro = bar::who::kDarro, kKresk = bar::who::kKresk;

void turnedDown(bar::Scene& scene) {
  scene.Say("`9You pretty little good freak.|`9");
  scene.Say("`9Say: [`!1`9] `3I don't have the time|`9[`!2`9] `3Blow off, you ugly fool|"
            "`9[`!3`9] `3You wanna piece of me?|`9Choice: [`!1`9]:");
  if (scene.Key() == '3') {
    scene.Say("`9Yeah, I do!|`%");
    games::fight(scene, "Kresk", 2);
    fightReward(scene, 50);
    games::ownerThrowsYouOut(scene);
    scene.Caller().Organization = kNeutral;
    scene.EndDay();
    return;
  }
  scene.Say("`9Yeah?  Well you leave me alone|`9until you can help.|`9Or you'll regret it.");
  scene.QuestState(kKresk) = kFirstWarning;
}

void mission(bar::Scene& scene) {
  scene.Say("`9Okay.  Plain and simple.  Kill Darro.|`9Want a knife to take with you? [`!Y`9]:");
  if (scene.Key() == 'N') {
    scene.Say("`9You're THAT paranoid of Tovik?");
  } else {
    scene.Flags().knifeCarried = true;
    scene.Say("`9Go, then.  Kill him.|`9Beware, he has good weapons.");
  }
  scene.QuestState(kKresk) = kOnMission;
}

// The player works for Darro and comes to do the deed.
void darroSentYou(bar::Scene& scene) {
  scene.Say("`4Attack? `9[`!Y`9]:");
  if (scene.Key() == 'N') {
    barChatter(scene);
    return;
  }
  games::fight(scene, "Kresk", 3);
  fightReward(scene, 10);
  games::ownerThrowsYouOut(scene);
  scene.EndDay();
}
}  // namespace

void kreskEncounter(bar::Scene& scene) {
  if (scene.QuestState(kDarro) == kOnMission) {
    darroSentYou(scene);
    return;
  }
  if (!Maraken(scene.Caller())) {
    scene.Say(scene.Character(kKresk).departureText);
    return;
  }
  int16_t& k = scene.QuestState(kKresk);
  switch (k) {
    case kOnMission: scene.Say("`9You're on a mission, stupid. Complete it."); return;
    case kFinalWarning:
      scene.Say("`9I warned you ENOUGH!|`@Time to DIE, PUNK!|`%");
      games::fight(scene, "Kresk", 4);
      fightReward(scene, 10);
      scene.Caller().Organization = kNeutral;
      scene.EndDay();
      return;
    case kSecondWarning:
      scene.Say("`9Alright, you fresh PANSY.|`9If you want a piece of me,|`9Just come back ONE MORE TIME.");
      k = kFinalWarning;
      return;
    case kFirstWarning:
      scene.Say("`9I thought I told you something.|`9Did you MISUNDERSTAND?|`4GO AWAY!");
      k = kSecondWarning;
      return;
    default: break;
  }
  scene.Say("`9Yo, fellow Maraken trader.|`9Wanna do a favor for another Maraken? [`!Y`9]:");
  if (scene.Key() == 'N') {
    turnedDown(scene);
  } else {
    mission(scene);
  }
}

}  // namespace kiv::encounters
