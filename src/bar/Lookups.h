#pragma once
// The Trader's look-ups: the other players and the planets.
#include <optional>

#include "host/Records.h"

namespace kiv::bar {

class Lookups {
 public:
  virtual ~Lookups() = default;

  // The roster and the planet names as loaded at the start of the visit.
  virtual const host::Roster& Players() = 0;
  virtual const host::PlanetNames& Planets() = 0;
  // Player n's record as TRADER.DAT holds it now; nothing when that record
  // is not in the file whole.
  virtual std::optional<host::PlayerRecord> OtherPlayer(int n) = 0;
};

}  // namespace kiv::bar
