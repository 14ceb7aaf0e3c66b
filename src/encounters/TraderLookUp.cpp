// The Trader's look-ups for a fee: a planet (true half the time) or a bomb count.
#include "encounters/TraderLookUp.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bar/Dialogue.h"
#include "bar/Ledger.h"
#include "bar/Lookups.h"
#include "encounters/HostText.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int32_t kFee = 100000;
constexpr int kBombItem = 17;     // the cargo item that is Zone Atomic Bombs
constexpr int kLiePlanets = 26;   // the lie names one of the first 26 planets
constexpr int kWhoWidth = 10;
// "Check out " and "..." around the name, and the page marker after them.
constexpr int kPlanetWidth = 47 - 10 - 3 - 8;

std::string AskWho(bar::Dialogue& talk) {
  talk.Say(" ");  // clears the message line
  return talk.AskText(25, "`9  Who? ", 34, kWhoWidth, "");
}

bool KnownPlanet(const host::PlanetNames& planets, int n) { return n >= 1 && n <= planets.count; }

// Half the time the truth; the other half, and whenever the player's
// location is no planet we know of, a planet drawn from the first ones.
std::string PlanetFor(bar::Dialogue& talk, bar::Lookups& lookups, int16_t location) {
  const host::PlanetNames& planets = lookups.Planets();
  const bool truth = talk.Random(2) == 0;
  int n = location;
  if (!truth || !KnownPlanet(planets, n)) {
    const int choices = std::min(kLiePlanets, planets.count);
    if (choices < 1) return "deep space";
    n = talk.Random(choices) + 1;
  }
  return util::CutToWidth(HostName(planets.name[n]), kPlanetWidth);
}

void TellWhere(bar::Dialogue& talk, bar::Ledger& books, bar::Lookups& lookups, int n) {
  books.Caller().money -= kFee;
  const std::string planet = PlanetFor(talk, lookups, lookups.Players().entry[n].location);
  talk.Say("`9Check out `!" + planet + "`9...|`#");
}

// The record is read before the fee is taken: a player gone from the file
// since the visit began costs the caller nothing.
void TellBombs(bar::Dialogue& talk, bar::Ledger& books, bar::Lookups& lookups, int n) {
  const std::optional<host::PlayerRecord> other = lookups.OtherPlayer(n);
  if (!other) {
    talk.Say("`9That one's file has gone missing.|`9Keep your money.|`5");
    return;
  }
  books.Caller().money -= kFee;
  talk.Say("`9I see... `$" + util::WithSeparators(other->cargo[kBombItem]) + "`9 Zone Atomic Bombs...|`5");
}
}  // namespace

int FindPlayer(const host::Roster& roster, std::string_view typed) {
  const std::string wanted = util::UpperCase(util::StripCodes(typed));
  if (wanted.empty()) return 0;
  const int count = std::min(roster.count, host::Roster::kMaxEntries);
  for (int n = 1; n <= count; ++n)
    if (util::UpperCase(util::StripCodes(roster.entry[n].name)).find(wanted) != std::string::npos) return n;
  return 0;
}

bool TraderLookUp(bar::Dialogue& talk, bar::Ledger& books, bar::Lookups& lookups, LookUp what) {
  const int n = FindPlayer(lookups.Players(), AskWho(talk));
  if (n == 0) {
    talk.Say("`9Don't know of anyone by that name...|`$");
    talk.Chatter();
    return true;
  }
  talk.Say("`9Pay the `$100,000 `9charge? [`!N`9]:");
  if (talk.Key() != 'Y') {
    talk.Chatter();
    return false;
  }
  if (books.Caller().money <= kFee) {
    talk.Say("`9You don't have enough money!|`9");
    return false;
  }
  if (what == LookUp::Where)
    TellWhere(talk, books, lookups, n);
  else
    TellBombs(talk, books, lookups, n);
  talk.Chatter();
  return true;
}

}  // namespace kiv::encounters
