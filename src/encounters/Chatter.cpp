// What the bar says when the player declines, and the random floor events
// rolled before it.
#include "bar/Cast.h"
#include "bar/Amounts.h"
#include "bar/Scene.h"
#include "util/Text.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
constexpr int kTovik = bar::who::kTovik;
constexpr int kMaxEventCount = 3;  // counts 0..3 each allow one more event

const char* const kQuotes[10] = {
    "`9Walk, walk, walk.  Then walk some more.",
    "`9Tron is calling your name.  Go.",
    "`9Embody a [`!C`9]hicken!",
    "`7Checkin' out the Kiv...",
    "`#Vessaly `9is beyond beautiful.",
    "`9What next, padre?",
    "`9Cry Freedom, Cry...",
    "`9Eat drink and be merry. For Tomorrow, we die.",
    "`9As I travel 'round this bar...",
    "`9Whoever built this bar knew a thing or two.",
};

// The owner spots a weapon and throws the player out.
bool weaponCheck(bar::Scene& scene) {
  const bar::VisitFlags& f = scene.Flags();
  if (!f.gunCarried && !f.knifeCarried) return false;
  if (scene.Random(f.gunCarried ? 5 : 15) != 3) return false;
  scene.Say("`9You see `!Tovik `9stand up.|`!WHAT ARE YOU DOING WITH THAT|`!IN HERE???|`!GET OUT!|`%");
  scene.Say(std::string("`9You drop your `4") + (f.knifeCarried ? "knife" : "gun") +
          "`9|`9And make a break out the side exit!|`%");
  scene.EndDay();
  return true;
}

void waitress(bar::Scene& scene) {
  int32_t cash = std::max<int32_t>(2, scene.Caller().Experience / 1000);
  scene.Say("`9Melsa the servile waitress|`9brushes past you and drops|`$" + util::WithSeparators(cash) +
          " `9in cash!|`%");
  scene.Caller().Money = bar::Plus(scene.Caller().Money, cash);
  scene.QuestState(kTovik) += 1;
}

void gunSeller(bar::Scene& scene) {
  scene.QuestState(kTovik) += 1;
  scene.DrawAbovePlayer(5);
  scene.Say("`9An interesting character appears|`9beside you.|`9");
  scene.Say("`9Want a gun? [`!N`9]:");
  if (scene.Key() == 'Y') {
    scene.Flags().gunCarried = true;
    scene.Say("`9I'll take some EXP for payment.|`9");
    scene.Caller().Experience -= scene.Caller().Experience / 1000;
  }
  scene.Say("`9The figure vanishes...|");
  scene.RedrawAbovePlayer();
}

void renamer(bar::Scene& scene) {
  scene.QuestState(kTovik) += 1;
  scene.DrawAbovePlayer(6);
  scene.Say("`9An interesting person appears|`9beside you.|`9");
  while (true) {
    scene.Say("`7Would you like to change your name?");
    if (scene.Key() != 'Y') break;
    std::string name = scene.AskName();
    if (scene.SetNameIfValid(name)) {
      scene.Say("`9He disappears...|");
      break;
    }
    scene.Say("`9Invalid length!|`9");
  }
  scene.RedrawAbovePlayer();
}
}  // namespace

void randomEncounter(bar::Scene& scene) {
  if (weaponCheck(scene)) return;
  if (scene.QuestState(kTovik) > kMaxEventCount || scene.PlayerAt().row < 8) return;
  switch (scene.Random(50)) {
    case 5: waitress(scene); return;
    case 7: gunSeller(scene); return;
    case 4: renamer(scene); return;
    default: return;
  }
}

void barChatter(bar::Scene& scene) {
  randomEncounter(scene);
  scene.Say(kQuotes[scene.Random(10)]);
}

}  // namespace kiv::encounters
