#pragma once
// Which folders hold the bar's files. The shipped data (kivbar.dat,
// kivtxt.dat, bumper.dat, the first kivmcr.dat) is read only; the state
// (kivplay.dat, kivmcr.dat, KTIMELMT.DAT, KIVIGM.DAT, the lock) is written
// by every node. The program's folder holds both, as for a bar run from its
// build or from a folder of its own, unless it lacks kivbar.dat and the
// prefix above it holds the installed data: then the state is in the folder
// the build was made for. A state folder the sysop names wins; the data is
// then the first of it, the program's folder and the installed data that
// holds kivbar.dat.
#include <string>

namespace kiv::platform {
class DosFiles;
}

namespace kiv::files {

struct BarFolders {
  std::string data;   // ends in "/"
  std::string state;  // ends in "/"
};

// `barDir` is the sysop's choice of state folder (--bar-dir=, BARDIR in the
// node file), empty for none.
BarFolders FindBarFolders(platform::DosFiles& files, const std::string& programDir, const std::string& barDir);

}  // namespace kiv::files
