/*
 * Builds the field for a chicken race from the stored records and writes the result back to them.
 * PickField copies what the race needs into entries 1 to 4, and the chicken number kept in each
 * lets RecordResult find its record again. Entry 0 stays at its defaults, so loops start at 1.
 */
#include "games/RaceField.h"

#include <algorithm>
#include <climits>

namespace kiv::games {

namespace {
// The levels come from the stamina's low byte; each level has a colour up
// to 3, so a higher byte is held there.
int StartLevel(int16_t stamina) { return std::min(static_cast<uint8_t>(stamina), uint8_t{3}); }

int16_t PlusOne(int16_t n) { return n == INT16_MAX ? n : static_cast<int16_t>(n + 1); }
}  // namespace

bool Racer::Out() const {
  return std::all_of(parts.begin(), parts.end(), [](int p) { return p <= 0; });
}

std::array<Racer, kRacers + 1> PickField(const bar::Chickens& chickens, const Draw& random) {
  std::array<Racer, kRacers + 1> field{};
  for (int i = 1; i <= kRacers; ++i) {
    int c = 0;
    bool taken = true;
    while (taken) {
      c = random(bar::kChickens) + 1;
      taken = false;
      // Compares only with the entries already filled; a repeat draws again.
      for (int j = 1; j < i; ++j) taken = taken || field[j].chicken == c;
    }
    const bar::ChickenRecord& r = chickens[c];
    Racer& racer = field[i];
    racer.chicken = c;
    racer.name = r.name;
    racer.speed = r.speed;
    racer.power = r.power;
    // Stamina 2 gives six parts at level 2, while 256 has a low byte of 0 and starts the racer
    // worn out.
    racer.parts.fill(StartLevel(r.stamina));
  }
  return field;
}

void RecordResult(bar::Chickens& chickens, const std::array<Racer, kRacers + 1>& field, int winner) {
  for (int i = 1; i <= kRacers; ++i) {
    bar::ChickenRecord& c = chickens[field[i].chicken];
    // A winner of 0 matches no racer and would give all four a loss.
    if (i == winner)
      c.wins = PlusOne(c.wins);
    else
      c.losses = PlusOne(c.losses);
  }
}

}  // namespace kiv::games
