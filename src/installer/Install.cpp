/*
 * Checks the folders and loads the planets before the planet's list is changed, then loops until a
 * planet takes the bar or the sysop gives up. AddBar reads the planet's record and its list, and
 * its answer steers Install: a duplicate ends the run, a full planet leads to ChoosePlanet, and
 * success saves the settings. lastPlanet_ carries the chosen planet from pass to pass and into
 * KIVIGM.DAT.
 */
#include "files/SharedFiles.h"
#include "installer/IgmList.h"
#include "installer/Installer.h"
#include "installer/SysopScreen.h"
#include "installer/TextFiles.h"
#include "platform/DosFiles.h"
#include "platform/ExitChain.h"
#include "platform/InstallPaths.h"
#include "util/Text.h"

// Putting the bar on a planet: the planet's IGM list gets the bar's line.

namespace kiv::installer {

namespace {
// Covers the record's taken places and the list's lines together.
constexpr int kMostModules = 8;
}

void Installer::Install() {
  // The order matters: the chain stops at the first false, AskHostDir settles hostDir_ before
  // LoadSummary reads PLANETS.DAT there, and LoadSummary brings lastPlanet_ into 1 to
  // PlanetCount(), which the lookups in the loop need.
  if (!InstallDirFits() || !StateDirWritable() || !AskHostDir() || !LoadSummary()) return;
  for (;;) {
    screen_.Line("`\\  `9Install to planet #`%" + util::Decimal(lastPlanet_) + "`9?  (`!" + PlanetName(lastPlanet_) +
                 "`9)");
    // Planets count from 1 and summary_ from 0, so planet 16 is entry 15. A deleted planet only
    // brings a warning; Y still installs there.
    if (summary_[static_cast<size_t>(lastPlanet_ - 1)].deleted) {
      screen_.Line("`\\  `bWARNING: `9This planet is currently deleted, no one will be able to use");
      screen_.Line("  the IGM!  You better choose (`!D`9)ifferent planet.");
    }
    screen_.Line("`\\  `9(`!Y`9)es!`\\  (`!D`9)ifferent Planet!`\\  (`!N`9)evermind");
    screen_.Write("`\\  `9Your choice.  [`!Y`9] `%: ");
    const uint8_t choice = screen_.Choose("YDN");
    screen_.Line("");
    if (choice == 'N') return;
    if (choice == 'D') {
      // A number above 0 has already gone into lastPlanet_, so the next pass asks about the new
      // planet.
      if (ChoosePlanet() == 0) return;
      continue;
    }
    const Added added = AddBar(lastPlanet_);
    if (added == Added::Duplicate) return;
    if (added == Added::Full) {
      if (ChoosePlanet() == 0) return;
      continue;
    }
    // Comes after AddBar, so the planet remembered in KIVIGM.DAT is one whose list has taken the
    // line.
    SaveSettings();
    screen_.Line("`\\  `%WORLD INSTALLED.");
    screen_.Line("`\\  `9To try this IGM, play QORV and go to planet #`%" + util::Decimal(lastPlanet_) +
                 "`9.`\\  You should see a new option.`\\");
    screen_.More();
    return;
  }
}

// The host game splits a list line at its "|" and ends it at a line end, so
// the bar's command cannot hold either.
bool Installer::InstallDirFits() {
  if (FitsListLine(installDir_)) return true;
  screen_.Line("`\\`\\  `bERROR`%: The folder of this installer has a `!|`% or a control character in its");
  screen_.Line("  name, which the host game's IGM list cannot hold.  Move the bar to a folder");
  screen_.Line("  without one and run the installer there.");
  screen_.More();
  return false;
}

// Checked before the host's list is touched: a line added with no
// KIVIGM.DAT to remember it would be refused as a duplicate on the next try.
bool Installer::StateDirWritable() {
  std::string reason;
  if (platform::FolderWritable(stateDir_, &reason)) return true;
  screen_.Line("`\\`\\  `bERROR`%: kivcfg cannot write the bar's folder (" + reason + "):");
  screen_.Line("  `!" + stateDir_);
  screen_.Line("  `%Run kivcfg as a member of the folder's group (`!ls -ld`% shows it), or as root.");
  screen_.Line("  Nothing was changed.");
  screen_.More();
  return false;
}

// Reads the record from disk at each call, since summary_ keeps just the name and deleted flag and
// not the places.
PlanetRecordBytes Installer::ReadPlanet(int planet) {
  files::RecordFile f;
  PlanetRecordBytes record{};
  const int opened = shared_.OpenRecordFile(f, InHost("PLANETS.DAT"), kPlanetRecordSize, files::kReadDenyWrite);
  if (opened != 0 && opened != platform::doserr::kAccessDenied) {
    screen_.Line("Planets.dat not found!  Re unzip QORV200.ZIP!  This file is in it.");
    screen_.Line("Halting!");
    platform::Halt(0);
  }
  // A file still refused after the retries is not open, and its read fails.
  const int read = shared_.ReadRecord(f, planet - 1, record.data());
  if (f.IsOpen()) shared_.CloseRecordFile(f);
  if (read != 0) {
    screen_.Line("An error occurred reading Planet.dat!");
    screen_.Line("Halting!!!");
    platform::Halt(0);
  }
  return record;
}

// Full and Duplicate leave the list untouched. An I/O failure gives no answer at all, since Failed
// does not return.
Installer::Added Installer::AddBar(int planet) {
  const int places = PlacesUsed(ReadPlanet(planet));
  const std::string name = ListName(planet, "DAT");
  std::string list;
  if (files_.Exists(name)) {
    if (int e = ReadWholeText(shared_, name, &list)) Failed(e, name);
    int lines = 0;
    for (std::string_view line : SplitLines(list)) {
      // Looked for during the count, so a full planet that already has the bar reports the
      // duplicate.
      if (IsBarLine(line)) {
        screen_.Line("`\\  `bERROR`%: An IGM with this name is already installed on this planet.`\\");
        screen_.More();
        return Added::Duplicate;
      }
      ++lines;
    }
    // The bar needs a place itself: with 3 places taken, 4 lines make 7 and the bar becomes the
    // eighth, while 5 lines make 8 and the planet is full.
    if (places + lines > kMostModules - 1) {
      screen_.Line("`\\  `4One small problem.  `9You already have eight IGM's on");
      screen_.Line("  this planet.  You'll have to pick another.`\\");
      screen_.More();
      return Added::Full;
    }
  }
  // With no list file, `list` is still empty, so no line end goes in front and AppendText creates
  // the file.
  if (int e = AppendText(shared_, name, AppendedLine(list, BarLine(installDir_)))) Failed(e, name);
  return Added::Added;
}

}  // namespace kiv::installer
