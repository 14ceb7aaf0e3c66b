/*
 * Holds the installer's menu loop, its remembered settings and its way out on an I/O error. The
 * constructor loads hostDir_ and lastPlanet_ from KIVIGM.DAT, the menu's actions work with them,
 * and SaveSettings writes them back. Errors go to Failed, which does not return, so the code after
 * such a call can count on success.
 */
#include "installer/Installer.h"

#include "installer/SysopScreen.h"
#include "installer/TextFiles.h"
#include "platform/DosFiles.h"
#include "platform/ExitChain.h"
#include "util/ErrorText.h"
#include "util/Text.h"

namespace kiv::installer {

// Members are set in their declared order, so installDir_ is ready when stateDir_ and hostDir_
// copy it; the parameter of that name has been moved from by then.
Installer::Installer(SysopScreen& screen, files::SharedFiles& shared, platform::DosFiles& files,
                     std::string installDir, std::string stateDir)
    : screen_(screen),
      shared_(shared),
      files_(files),
      installDir_(std::move(installDir)),
      stateDir_(stateDir.empty() ? installDir_ : std::move(stateDir)),
      hostDir_(installDir_) {
  LoadSettings();
}

// KIVIGM.DAT: the host's folder on the first line, the planet the bar was
// last installed on on the second.
void Installer::LoadSettings() {
  // InInstall puts the name in stateDir_, not installDir_. With no file yet, hostDir_ stays the
  // install folder and lastPlanet_ stays 16.
  const std::string name = InInstall("KIVIGM.DAT");
  if (!files_.Exists(name)) return;
  std::string text;
  if (int e = ReadWholeText(shared_, name, &text)) Failed(e, name);
  hostDir_ = FirstLine(text);
  // Taken without a range check; LoadSummary clamps it once the number of planets is known.
  lastPlanet_ = util::SignedValue(util::TrimLeadingBlanks(SecondLine(text)));
}

void Installer::SaveSettings() {
  const std::string name = InInstall("KIVIGM.DAT");
  const std::string text = hostDir_ + "\r\n" + util::Decimal(lastPlanet_) + "\r\n";
  if (int e = ReplaceWhole(files_, name, InInstall("KIVIGM.TMP"), text)) Failed(e, name);
}

void Installer::Run() {
  for (;;) {
    ShowMenu();
    const uint8_t choice = screen_.Choose("IUSQ");
    if (choice == 'Q') break;
    if (choice == 'I') Install();
    if (choice == 'U') Uninstall();
    if (choice == 'S') SetTimeLimit();
  }
  screen_.Line("`\\`\\  `9Buh-bye.");
  screen_.Line("");
  screen_.NormalCursor();
}

void Installer::ShowMenu() {
  screen_.Line("`r0`c`r1" + util::Centre(" `%`#T`9he `#K`9iv Installer & Such  ", 78) + "`r0`\\");
  screen_.Line("  `9(`!I`9)install `#T`9he `#K`9iv");
  screen_.Line("  `9(`!U`9)ninstall `#T`9he `#K`9iv");
  screen_.Line("  `9(`!S`9)et Time Limit");
  screen_.Line("  `9(`!Q`9)uit`\\");
  screen_.Write("  Yes master? [`!I`9] : `%");
}

// Planet 16 with "DAT" gives hostDir_ followed by "MAIL/IGM16.DAT".
std::string Installer::ListName(int planet, std::string_view ext) const {
  return InHost("MAIL/IGM" + util::Decimal(planet) + "." + std::string(ext));
}

void Installer::Failed(int error, std::string_view name) {
  screen_.Line("");
  screen_.Line("  `bERROR`8 `%" + util::Decimal(error) + " `9with file `!" + std::string(name) + " `9" +
               util::ErrorText(error));
  platform::RunError(error, [this](const std::string& s) { screen_.Line(s); });
}

}  // namespace kiv::installer
