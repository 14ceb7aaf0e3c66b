#pragma once
// The sysop's installer: puts the bar on a planet of the host game's world
// (a line in the planet's IGM list), takes it off again, and sets the bar's
// daily minutes in KTIMELMT.DAT. It remembers the host's folder and the
// planet in KIVIGM.DAT for the next run. The IGM line names kiv in
// `installDir`, where the installer is; KIVIGM.DAT and KTIMELMT.DAT are in
// the bar's state folder `stateDir` (the same folder when none is given).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "installer/PlanetFile.h"

namespace kiv::files {
class SharedFiles;
}
namespace kiv::platform {
class DosFiles;
}

namespace kiv::installer {

class SysopScreen;

class Installer {
 public:
  // Both folders end in a folder separator.
  Installer(SysopScreen& screen, files::SharedFiles& shared, platform::DosFiles& files, std::string installDir,
            std::string stateDir = {});

  // The menu until the sysop quits; then the parting words and the cursor.
  void Run();

 private:
  enum class Added { Added, Full, Duplicate };

  void LoadSettings();
  void SaveSettings();
  void ShowMenu();

  bool AskHostDir();
  void CheckMailFolder();
  bool LoadSummary();
  int PlanetCount() const { return static_cast<int>(summary_.size()); }
  const std::string& PlanetName(int n) const { return summary_[static_cast<size_t>(n - 1)].name; }
  // The planet number asked for, 0 to abort.
  int ChoosePlanet();

  void Install();
  bool InstallDirFits();
  // Whether the state folder takes KIVIGM.DAT and KTIMELMT.DAT; when not,
  // the sysop is told which folder and what to do.
  bool StateDirWritable();
  Added AddBar(int planet);
  PlanetRecordBytes ReadPlanet(int planet);
  void Uninstall();
  void SetTimeLimit();

  std::string InHost(std::string_view name) const { return hostDir_ + std::string(name); }
  std::string InInstall(std::string_view name) const { return stateDir_ + std::string(name); }
  std::string ListName(int planet, std::string_view ext) const;
  // An I/O failure the installer cannot go on from: the report, then the
  // run-time error's end.
  [[noreturn]] void Failed(int error, std::string_view name);

  SysopScreen& screen_;
  files::SharedFiles& shared_;
  platform::DosFiles& files_;
  std::string installDir_;
  std::string stateDir_;
  std::string hostDir_;
  int lastPlanet_ = 16;
  std::vector<PlanetEntry> summary_;
};

}  // namespace kiv::installer
