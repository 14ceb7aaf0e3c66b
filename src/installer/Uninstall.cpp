#include "installer/IgmList.h"
#include "installer/Installer.h"
#include "installer/SysopScreen.h"
#include "installer/TextFiles.h"
#include "platform/DosFiles.h"

// Taking the bar off a planet. The list is rewritten through the .BAK copy
// and put in place in one rename, so another node finds the old list or the
// new one, never none; a list without the bar is not touched at all.

namespace kiv::installer {

void Installer::Uninstall() {
  screen_.Line("`4Uninstalling this IGM.");
  if (!AskHostDir() || !LoadSummary()) return;
  screen_.Line("`\\  `9Which planet do you want to take this IGM off of?  Hit ENTER for");
  screen_.Line("  the last planet installed on.  (`!" + PlanetName(lastPlanet_) + "`9)");
  const int planet = ChoosePlanet();
  if (planet == 0) return;
  const std::string name = ListName(planet, "DAT"), copy = ListName(planet, "BAK");
  if (!files_.Exists(name)) {
    screen_.Line("  `bERROR: `%There are no IGM's installed on that planet.`\\");
    screen_.More();
    return;
  }
  std::string list;
  if (int e = ReadWholeText(shared_, name, &list)) Failed(e, name);
  int removed = 0;
  const std::string kept = WithoutBar(list, &removed);
  for (int i = 0; i < removed; ++i) screen_.Line("  `%** `9Found a copy and removed it `%**");
  if (removed == 0) {
    screen_.Line("`\\  `bERROR `%: `9Sorry bud, that IGM is not installed on this planet.");
  } else if (kept.empty()) {
    if (int e = files_.Delete(name)) Failed(e, name);
    if (files_.Exists(copy)) files_.Delete(copy);  // one left by an uninstall cut short
  } else if (int e = ReplaceWhole(files_, name, copy, kept)) {
    Failed(e, name);
  }
  screen_.More();
}

}  // namespace kiv::installer
