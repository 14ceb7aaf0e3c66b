/*
 * Works out a whole-number payoff of at least 2 from clamped wins and losses.
 */
#include "records/ChickenOdds.h"

#include <algorithm>

namespace kiv::records {

int32_t OddsRatio(int16_t wins, int16_t losses) {
  int32_t w = wins < 1 ? 1 : wins;
  int32_t l = losses < 2 ? 2 : losses;
  // As l is at least 2, w stays at least 1 and the division is defined. For 5 wins and 5 losses, 5
  // / 4 gives 1, raised to 2.
  if (w >= l) w = l - 1;
  return std::max(l / w, int32_t{2});
}

}  // namespace kiv::records
