// Tovik, the owner who wrote this bar.
#include "bar/Bar.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
constexpr int kTovik = 7;

void quietTime(bar::Bar& bar) {
  bar.Say("`!Screw off.  I need some quiet time.|`%Leave? `9[`#Y`9]:`% ");
  uint8_t key = bar.Key();
  if (key == 'N') {
    int16_t roll = static_cast<int16_t>(bar.Random(11) + 1);
    bar.QuestState(kTovik) = roll;  // also the day's random-event count
    int32_t& exp = bar.Caller().Experience;
    if (roll > 8) {
      bar.Flash(4);
      if (exp < 2) exp = 2;
      int32_t p = std::max<int32_t>(1, exp / 20);
      bar.Say(" `@[`4THOCK!`@]  `9Don't you ever do that again.  (`3-`%" + bar.Commas(p) + " `3exp`9)");
      exp -= p;
    } else {
      int32_t b = std::max<int32_t>(1, exp / 30);
      exp = bar.Plus(exp, b);
      bar.Say("`9 Fine, stay.|`9I might need the company.|`9(`3+`%" + bar.Commas(b) + "`3 exp`9)");
    }
  } else {
    bar.Say("`9Thanks.");
  }
  bar.Present(kTovik) = 0;
}
}  // namespace

void tovik(bar::Bar& bar) {
  switch (bar.TopicOfDay(kTovik)) {
    case 1: bar.Say("`9I made `$Kiv `9the Proprietor.|`9I wrote her in."); return;
    case 2: quietTime(bar); return;
    case 3: bar.Say("`9M'name's Tovik.  I wrote this bar."); return;
    case 4: bar.Say("`#Yeah, I'm only 16.  So what?"); return;
    case 5:
      bar.Say("`#I used to hang out on the nets a lot.|`#These days you'll find me at|`#www.kivbar.example, mostly.");
      return;
    default: return;
  }
}

}  // namespace kiv::encounters
