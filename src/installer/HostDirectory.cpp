#include <algorithm>

#include "installer/Installer.h"
#include "installer/SysopScreen.h"
#include "platform/DosFiles.h"
#include "util/Text.h"

// The host game's folder: asked for, checked for PLANETS.DAT and a MAIL
// folder that takes files, and the planets read from it.

namespace kiv::installer {

namespace {

constexpr int kFolderField = 60;
constexpr int kPlanetField = 3;  // planet 100 fits

// The folder as typed, with the separator it needs at its end.
std::string AsFolder(std::string typed) {
  if (typed.empty() || (typed.back() != '/' && typed.back() != '\\')) typed += '/';
  return typed;
}

}  // namespace

bool Installer::AskHostDir() {
  screen_.Line("`\\`\\  `9Please specify which directory `!PLANETS.DAT`9 is in.");
  screen_.Write("  Directory : `%");
  // A stored folder longer than the field shows cut; left as shown, it is
  // kept whole rather than cut short.
  std::string typed = screen_.EditText(hostDir_, kFolderField);
  if (hostDir_.size() > kFolderField && typed == hostDir_.substr(0, kFolderField)) typed = hostDir_;
  hostDir_ = AsFolder(typed);
  screen_.Line("");
  if (files_.Exists(InHost("PLANETS.DAT"))) {
    screen_.Line("  `%** `!DIR IS GOOD `%**");
    CheckMailFolder();
    return true;
  }
  screen_.Line("  `%** `bCANNOT LOCATE `!PLANETS.DAT `bIN THAT DIR `%**`\\");
  screen_.Line("  `%** `bTHIS FILE IS CREATED THE 1ST TIME YOU USE `%**`\\");
  screen_.Line("  `%** `bQORVCFG.EXE.                              `%**`\\");
  screen_.Alarm();
  screen_.More();
  return false;
}

// A file must be creatable in the MAIL folder; the folder is made when it
// does not take one. Names go through the same case-insensitive lookup as
// the bar's, so an existing "mail" folder is the MAIL folder. The probe is
// a fresh name made for it alone: whatever the folder holds stays.
void Installer::CheckMailFolder() {
  std::string probe;
  int handle = -1;
  if (files_.CreateTemp(InHost("MAIL/TEST.TST"), &probe, &handle) == 0) {
    files_.Close(handle);
    files_.Delete(probe);
    return;
  }
  screen_.Line("`\\  `2Creating MAIL dir.");
  const std::string mail = InHost("MAIL");
  if (int e = files_.MakeDir(mail)) Failed(e, mail);
}

bool Installer::LoadSummary() {
  summary_ = LoadPlanetSummary(shared_, files_, InHost("PLANETS.DAT"));
  if (summary_.empty()) {
    screen_.Line("`\\  `bERROR`%: There are no planets in `!PLANETS.DAT`% yet.");
    screen_.More();
    return false;
  }
  lastPlanet_ = std::clamp(lastPlanet_, 1, PlanetCount());
  return true;
}

int Installer::ChoosePlanet() {
  screen_.Write("`\\  `9Which planet `!#`9 my friend? (`!1 to " + util::Decimal(PlanetCount()) +
                ", 0 to abort`9) : `%");
  const int32_t typed = screen_.EditNumber(lastPlanet_, kPlanetField);
  screen_.Line("");
  const int planet = std::clamp<int32_t>(typed, 0, PlanetCount());
  if (planet > 0) lastPlanet_ = planet;
  return planet;
}

}  // namespace kiv::installer
