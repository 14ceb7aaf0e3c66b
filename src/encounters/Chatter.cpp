// What the bar says when the player declines, and the random floor events
// rolled before it.
#include "bar/Bar.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
constexpr int kTovik = 7;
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
bool weaponCheck(bar::Bar& bar) {
  const bar::VisitFlags& f = bar.flags;
  if (!f.gunCarried && !f.knifeCarried) return false;
  if (bar.Random(f.gunCarried ? 5 : 15) != 3) return false;
  bar.Say("`9You see `!Tovik `9stand up.|`!WHAT ARE YOU DOING WITH THAT|`!IN HERE???|`!GET OUT!|`%");
  bar.Say(std::string("`9You drop your `4") + (f.knifeCarried ? "knife" : "gun") +
          "`9|`9And make a break out the side exit!|`%");
  bar.Day().secondsLeft = 0;
  bar.clock.Tick(bar.Day().secondsLeft);  // announces closing time and ends the visit
  return true;
}

void waitress(bar::Bar& bar) {
  int32_t cash = std::max<int32_t>(2, bar.Caller().Experience / 1000);
  bar.Say("`9Melsa the servile waitress|`9brushes past you and drops|`$" + bar.Commas(cash) +
          " `9in cash!|`%");
  bar.Caller().Money = bar.Plus(bar.Caller().Money, cash);
  bar.QuestState(kTovik) += 1;
}

void gunSeller(bar::Bar& bar) {
  bar.QuestState(kTovik) += 1;
  bar.DrawAbovePlayer(5);
  bar.Say("`9An interesting character appears|`9beside you.|`9");
  bar.Say("`9Want a gun? [`!N`9]:");
  if (bar.Key() == 'Y') {
    bar.flags.gunCarried = true;
    bar.Say("`9I'll take some EXP for payment.|`9");
    bar.Caller().Experience -= bar.Caller().Experience / 1000;
  }
  bar.Say("`9The figure vanishes...|");
  bar.RedrawAbovePlayer();
}

void renamer(bar::Bar& bar) {
  bar.QuestState(kTovik) += 1;
  bar.DrawAbovePlayer(6);
  bar.Say("`9An interesting person appears|`9beside you.|`9");
  while (true) {
    bar.Say("`7Would you like to change your name?");
    if (bar.Key() != 'Y') break;
    std::string name = bar.AskName();
    if (bar.SetNameIfValid(name)) {
      bar.Say("`9He disappears...|");
      break;
    }
    bar.Say("`9Invalid length!|`9");
  }
  bar.RedrawAbovePlayer();
}
}  // namespace

void randomEncounter(bar::Bar& bar) {
  if (weaponCheck(bar)) return;
  if (bar.QuestState(kTovik) > kMaxEventCount || bar.player.row < 8) return;
  switch (bar.Random(50)) {
    case 5: waitress(bar); return;
    case 7: gunSeller(bar); return;
    case 4: renamer(bar); return;
    default: return;
  }
}

void barChatter(bar::Bar& bar) {
  randomEncounter(bar);
  bar.Say(kQuotes[bar.Random(10)]);
}

}  // namespace kiv::encounters
