// Tovik, the owner who wrote this scene.
#include "bar/Cast.h"
#include "bar/Amounts.h"
#include "bar/Dialogue.h"
#include "bar/FloorView.h"
#include "bar/Ledger.h"
#include "util/Text.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
constexpr int kTovik = bar::who::kTovik;

void QuietTime(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor) {
  talk.Say("`!Screw off.  I need some quiet time.|`%Leave? `9[`#Y`9]:`% ");
  uint8_t key = talk.Key();
  if (key == 'N') {
    // Gives 1 to 11. The three values above 8 cost experience, and the other eight earn some.
    int16_t roll = static_cast<int16_t>(talk.Random(11) + 1);
    // RandomEncounter stops above 3, so a roll of 2 leaves room for two more events and a roll of
    // 4 or more for none.
    books.QuestState(kTovik) = roll;  // also the day's random-event count
    int32_t& exp = books.Caller().experience;
    if (roll > 8) {
      floor.Flash(4);
      // Raised to 2 first, so that the smallest loss of 1 still leaves 1. A player with 4,000
      // loses 200.
      if (exp < 2) exp = 2;
      int32_t p = std::max<int32_t>(1, exp / 20);
      talk.Say(" `@[`4THOCK!`@]|`9Don't you ever do that again.|`9(`3-`%" + util::WithSeparators(p) + " `3exp`9)");
      exp -= p;
    } else {
      // A thirtieth, at least 1: 3,000 gains 100.
      int32_t b = std::max<int32_t>(1, exp / 30);
      exp = bar::Plus(exp, b);
      talk.Say("`9 Fine, stay.|`9I might need the company.|`9(`3+`%" + util::WithSeparators(b) + "`3 exp`9)");
    }
  } else {
    talk.Say("`9Thanks.");
  }
  // He is gone after either answer, and Dispatch then shows his departure text instead of calling
  // Tovik again.
  books.Present(kTovik) = 0;
}
}  // namespace

void Tovik(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor) {
  // Dispatch has rolled the topic before this runs. Topic 2 is the one that asks back and changes
  // the ledger.
  switch (books.TopicOfDay(kTovik)) {
    case 1: talk.Say("`9I made `$Kiv `9the Proprietor.|`9I wrote her in."); return;
    case 2: QuietTime(talk, books, floor); return;
    case 3: talk.Say("`9M'name's Tovik.  I wrote this bar."); return;
    case 4: talk.Say("`#Yeah, I'm only 16.  So what?"); return;
    case 5:
      talk.Say("`#I used to hang out on the nets a lot.|`#These days you'll find me at|`#www.kivbar.example, mostly.");
      return;
    default: return;
  }
}

}  // namespace kiv::encounters
