// The Trader's look-ups for a fee: a planet (true half the time) or a bomb count.
#include "encounters/TraderLookUp.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bar/Scene.h"
#include "door/Editors.h"
#include "encounters/HostText.h"
#include "term/Output.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int32_t kFee = 100000;
constexpr int kBombItem = 17;     // the cargo item that is Zone Atomic Bombs
constexpr int kLiePlanets = 26;   // the lie names one of the first 26 planets
constexpr int kWhoWidth = 10;
// "Check out " and "..." around the name, and the page marker after them.
constexpr int kPlanetWidth = 47 - 10 - 3 - 8;

std::string askWho(bar::Scene& scene) {
  scene.Say(" ");  // clears the message line
  scene.Out().MoveCursor(25, 22);
  scene.Write("`9  Who? ");
  std::string typed;
  scene.Editors().EditText(typed, 34, 22, kWhoWidth, 1, 15, "");
  return typed;
}

bool knownPlanet(const host::PlanetNames& planets, int n) { return n >= 1 && n <= planets.count; }

// Half the time the truth; the other half, and whenever the player's
// location is no planet we know of, a planet drawn from the first ones.
std::string planetFor(bar::Scene& scene, int16_t location) {
  const host::PlanetNames& planets = scene.Planets();
  const bool truth = scene.Random(2) == 0;
  int n = location;
  if (!truth || !knownPlanet(planets, n)) {
    const int choices = std::min(kLiePlanets, planets.count);
    if (choices < 1) return "deep space";
    n = scene.Random(choices) + 1;
  }
  return util::CutToWidth(hostName(planets.name[n]), kPlanetWidth);
}

void tellWhere(bar::Scene& scene, int n) {
  scene.Caller().Money -= kFee;
  const std::string planet = planetFor(scene, scene.Players().entry[n].Location);
  scene.Say("`9Check out `!" + planet + "`9...|`#");
}

// The record is read before the fee is taken: a player gone from the file
// since the visit began costs the caller nothing.
void tellBombs(bar::Scene& scene, int n) {
  const std::optional<host::PlayerRecord> other = scene.OtherPlayer(n);
  if (!other) {
    scene.Say("`9That one's file has gone missing.|`9Keep your money.|`5");
    return;
  }
  scene.Caller().Money -= kFee;
  scene.Say("`9I see... `$" + util::WithSeparators(other->Cargo[kBombItem]) + "`9 Zone Atomic Bombs...|`5");
}
}  // namespace

int findPlayer(const host::Roster& roster, std::string_view typed) {
  const std::string wanted = util::UpperCase(util::StripCodes(typed));
  if (wanted.empty()) return 0;
  const int count = std::min(roster.count, host::Roster::kMaxEntries);
  for (int n = 1; n <= count; ++n)
    if (util::UpperCase(util::StripCodes(roster.entry[n].Name)).find(wanted) != std::string::npos) return n;
  return 0;
}

bool traderLookUp(bar::Scene& scene, LookUp what) {
  const int n = findPlayer(scene.Players(), askWho(scene));
  if (n == 0) {
    scene.Say("`9Don't know of anyone by that name...|`$");
    scene.Chatter();
    return true;
  }
  scene.Say("`9Pay the `$100,000 `9charge? [`!N`9]:");
  if (scene.Key() != 'Y') {
    scene.Chatter();
    return false;
  }
  if (scene.Caller().Money <= kFee) {
    scene.Say("`9You don't have enough money!|`9");
    return false;
  }
  if (what == LookUp::Where)
    tellWhere(scene, n);
  else
    tellBombs(scene, n);
  scene.Chatter();
  return true;
}

}  // namespace kiv::encounters
