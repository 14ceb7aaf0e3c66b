#pragma once
// Reads today's bar from the bar's state folder and the host's world.
#include <string>

#include "platform/Clock.h"
#include "platform/DosFiles.h"
#include "stats/BarReport.h"

namespace kiv::stats {

struct StatsFolders {
  std::string state;  // kivplay.dat, kivmcr.dat, kivplay.lck
  std::string world;  // TRADER.DAT, time.dat
  std::string data;   // kivbar.dat and the shipped kivmcr.dat; empty: the state folder
};

// Fills `report` and answers true; or says in `error` which file is missing
// or damaged and answers false, `report` then being of no use. The two
// tables are read under the bar's merge lock, taken shared, so they are
// both of one merge.
bool LoadReport(platform::DosFiles& files, platform::Clock& clock, const StatsFolders& folders, BarReport* report,
                std::string* error);

}  // namespace kiv::stats
