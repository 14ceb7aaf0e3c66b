#pragma once
// The payoff the chicken races offer on a chicken, from its record of wins
// and losses: the race pays this many to one. kivstat shows the same odds
// the track does.
#include <cstdint>

namespace kiv::records {

int32_t OddsRatio(int16_t wins, int16_t losses);

}  // namespace kiv::records
