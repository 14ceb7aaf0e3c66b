#include "files/BarFolders.h"

#include "platform/DosFiles.h"
#include "platform/InstallPaths.h"

namespace kiv::files {

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty()) dir = ".";
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

bool HoldsData(platform::DosFiles& files, const std::string& dir) { return files.Exists(dir + "kivbar.dat"); }

}  // namespace

BarFolders FindBarFolders(platform::DosFiles& files, const std::string& programDir, const std::string& barDir) {
  const std::string program = WithSlash(programDir), installed = platform::InstalledDataDir(program);
  // Where no folder holds the data, the program's (or the sysop's) is named,
  // so that the missing file's message says where it was looked for.
  if (!barDir.empty()) {
    const std::string state = WithSlash(barDir);
    for (const std::string& data : {state, program, installed})
      if (HoldsData(files, data)) return {data, state};
    return {state, state};
  }
  if (!HoldsData(files, program) && HoldsData(files, installed)) return {installed, platform::InstalledStateDir()};
  return {program, program};
}

}  // namespace kiv::files
