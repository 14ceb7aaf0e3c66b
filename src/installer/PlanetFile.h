#pragma once
// What the installer needs of the host game's PLANETS.DAT: each planet's
// name and deleted flag for the summary, and the IGM places a planet uses.
// The bar's own loaders are not the installer's business; the record's
// layout is the one the bar reads (records/HostRecords.h).
#include <string>
#include <string_view>
#include <vector>

#include "records/HostRecords.h"

namespace kiv::files {
class SharedFiles;
}
namespace kiv::platform {
class DosFiles;
}

namespace kiv::installer {

inline constexpr size_t kPlanetRecordSize = records::PlanetRecord::kSize;
using PlanetRecordBytes = records::PlanetRecord::Bytes;

struct PlanetEntry {
  std::string name;
  bool deleted = false;
};

PlanetEntry DecodePlanet(const PlanetRecordBytes& record);
// The IGM places of the record that are taken.
int PlacesUsed(const PlanetRecordBytes& record);

// Reads the summary of the planets in `name` (at most the first hundred).
// Every open, seek and read is retried for 3 s through RetryIO, which
// reports a failure that lasts and ends the program.
std::vector<PlanetEntry> LoadPlanetSummary(files::SharedFiles& shared, platform::DosFiles& files,
                                           std::string_view name);

}  // namespace kiv::installer
