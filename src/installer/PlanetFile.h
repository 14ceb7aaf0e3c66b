#pragma once
// What the installer needs of the host game's PLANETS.DAT: each planet's
// name and deleted flag for the summary, and the IGM places a planet uses.
// Read here byte by byte from the 2269-byte records; the bar's own loaders
// are not the installer's business.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::files {
class SharedFiles;
}
namespace kiv::platform {
class DosFiles;
}

namespace kiv::installer {

inline constexpr size_t kPlanetRecordSize = 2269;
inline constexpr int kMaxPlanets = 100;  // the summary holds the first hundred

using PlanetRecordBytes = std::array<uint8_t, kPlanetRecordSize>;

struct PlanetEntry {
  std::string name;
  bool deleted = false;
};

PlanetEntry DecodePlanet(const PlanetRecordBytes& record);
// The nonzero bytes among the record's twenty IGM places.
int PlacesUsed(const PlanetRecordBytes& record);

// Reads the summary of the planets in `name` (at most the first hundred).
// Every open, seek and read is retried for 3 s through RetryIO, which
// reports a failure that lasts and ends the program.
std::vector<PlanetEntry> LoadPlanetSummary(files::SharedFiles& shared, platform::DosFiles& files,
                                           std::string_view name);

}  // namespace kiv::installer
