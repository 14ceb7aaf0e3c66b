#pragma once
// The host game's records as the host layer names them (their layouts are in
// records/HostRecords.h), and the tables the loaders fill from them.
#include <array>
#include <string>

#include "records/Bytes.h"
#include "records/HostRecords.h"

namespace kiv::host {

namespace bytes = records::bytes;
using records::GameRecord;
using records::kCargoTypes;
using records::PlanetRecord;
using records::PlayerRecord;
using records::ShipRecord;

// Who is where, one entry per TRADER.DAT record; entry n is player n.
struct RosterEntry {
  std::string name;  // at most 25 characters
  int16_t location = 0;
  uint8_t dead = 0;
};
struct Roster {
  static constexpr int kMaxEntries = records::kMaxPlayers;
  std::array<RosterEntry, kMaxEntries + 1> entry{};  // entry[1..count]
  int count = 0;
};

// Names of planets 1..100; planet n is entry n.
struct PlanetNames {
  static constexpr int kMaxPlanets = records::kMaxPlanets;
  std::array<std::string, kMaxPlanets + 1> name{};  // name[1..count]
  int count = 0;
};

}  // namespace kiv::host
