// What the bar says when the player declines, and the random floor events
// rolled before it.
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
constexpr int kMaxEventCount = 3;  // counts 0..3 each allow one more event

// BarChatter rolls an index below 10 into this table, so a change in its length must be made there
// too.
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
bool WeaponCheck(bar::Dialogue& talk, bar::Ledger& books) {
  // Returns true when the player was thrown out and the day ended, which makes RandomEncounter
  // skip the other events.
  const bar::VisitFlags& f = books.Flags();
  if (!f.gunCarried && !f.knifeCarried) return false;
  // A gun is noticed one time in five, a knife alone one time in fifteen. With both, the gun sets
  // the odds and the text names the knife.
  if (talk.Random(f.gunCarried ? 5 : 15) != 3) return false;
  talk.Say("`9You see `!Tovik `9stand up.|`!WHAT ARE YOU DOING WITH THAT|`!IN HERE???|`!GET OUT!|`%");
  talk.Say(std::string("`9You drop your `4") + (f.knifeCarried ? "knife" : "gun") +
          "`9|`9And make a break out the side exit!|`%");
  books.EndDay();
  return true;
}

void Waitress(bar::Dialogue& talk, bar::Ledger& books) {
  // A thousandth of the experience, at least 2: 50,000 drops 50, while 1,500 would give 1 and is
  // raised to 2.
  int32_t cash = std::max<int32_t>(2, books.Caller().experience / 1000);
  talk.Say("`9Melsa the servile waitress|`9brushes past you and drops|`$" + util::WithSeparators(cash) +
          " `9in cash!|`%");
  books.Caller().money = bar::Plus(books.Caller().money, cash);
  books.QuestState(kTovik) += 1;
}

void GunSeller(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor) {
  // The visit uses up one of the day's events even if the player refuses the gun.
  books.QuestState(kTovik) += 1;
  floor.DrawAbovePlayer(5);
  talk.Say("`9An interesting character appears|`9beside you.|`9");
  talk.Say("`9Want a gun? [`!N`9]:");
  if (talk.Key() == 'Y') {
    books.Flags().gunCarried = true;
    talk.Say("`9I'll take some EXP for payment.|`9");
    // Integer division makes the gun free below 1,000 experience; 25,000 pays 25.
    books.Caller().experience -= books.Caller().experience / 1000;
  }
  talk.Say("`9The figure vanishes...|");
  floor.RedrawAbovePlayer();
}

void Renamer(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor) {
  books.QuestState(kTovik) += 1;
  floor.DrawAbovePlayer(6);
  talk.Say("`9An interesting person appears|`9beside you.|`9");
  // A rejected name leads back to the question, so the player can still decline instead of having
  // to find a valid one. The picture above the player is restored on either way out.
  while (true) {
    talk.Say("`7Would you like to change your name?");
    if (talk.Key() != 'Y') break;
    std::string name = talk.AskName();
    if (books.SetNameIfValid(name)) {
      talk.Say("`9He disappears...|");
      break;
    }
    talk.Say("`9Invalid length!|`9");
  }
  floor.RedrawAbovePlayer();
}
}  // namespace

void RandomEncounter(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor) {
  if (WeaponCheck(talk, books)) return;
  // The weapon check above comes first, so it applies on any row and after the day's events are
  // used up. Tovik's QuietTime writes the same count: a roll of 4 or more there ends these events.
  if (books.QuestState(kTovik) > kMaxEventCount || floor.PlayerAt().row < 8) return;
  // Three of the fifty values start something; the other 47 pass quietly.
  switch (talk.Random(50)) {
    case 5: Waitress(talk, books); return;
    case 7: GunSeller(talk, books, floor); return;
    case 4: Renamer(talk, books, floor); return;
    default: return;
  }
}

void BarChatter(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor) {
  // The quote follows whatever happened here, even when the weapon check has ended the day.
  RandomEncounter(talk, books, floor);
  talk.Say(kQuotes[talk.Random(10)]);
}

}  // namespace kiv::encounters
