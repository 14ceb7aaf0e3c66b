// Tovik, the owner who wrote this scene.
#include "bar/Cast.h"
#include "bar/Amounts.h"
#include "bar/Scene.h"
#include "util/Text.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
constexpr int kTovik = bar::who::kTovik;

void quietTime(bar::Scene& scene) {
  scene.Say("`!Screw off.  I need some quiet time.|`%Leave? `9[`#Y`9]:`% ");
  uint8_t key = scene.Key();
  if (key == 'N') {
    int16_t roll = static_cast<int16_t>(scene.Random(11) + 1);
    scene.QuestState(kTovik) = roll;  // also the day's random-event count
    int32_t& exp = scene.Caller().Experience;
    if (roll > 8) {
      scene.Flash(4);
      if (exp < 2) exp = 2;
      int32_t p = std::max<int32_t>(1, exp / 20);
      scene.Say(" `@[`4THOCK!`@]|`9Don't you ever do that again.|`9(`3-`%" + util::WithSeparators(p) + " `3exp`9)");
      exp -= p;
    } else {
      int32_t b = std::max<int32_t>(1, exp / 30);
      exp = bar::Plus(exp, b);
      scene.Say("`9 Fine, stay.|`9I might need the company.|`9(`3+`%" + util::WithSeparators(b) + "`3 exp`9)");
    }
  } else {
    scene.Say("`9Thanks.");
  }
  scene.Present(kTovik) = 0;
}
}  // namespace

void tovik(bar::Scene& scene) {
  switch (scene.TopicOfDay(kTovik)) {
    case 1: scene.Say("`9I made `$Kiv `9the Proprietor.|`9I wrote her in."); return;
    case 2: quietTime(scene); return;
    case 3: scene.Say("`9M'name's Tovik.  I wrote this bar."); return;
    case 4: scene.Say("`#Yeah, I'm only 16.  So what?"); return;
    case 5:
      scene.Say("`#I used to hang out on the nets a lot.|`#These days you'll find me at|`#www.kivbar.example, mostly.");
      return;
    default: return;
  }
}

}  // namespace kiv::encounters
