#pragma once
// Amounts in a host record are 32-bit. Every gain or loss is summed in 64
// bits and stops at the end of the range, so a player at the top stays at
// the top instead of wrapping round to the bottom.
#include <algorithm>
#include <cstdint>

namespace kiv::bar {

constexpr int32_t Plus(int32_t amount, int64_t change) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{amount} + change, INT32_MIN, INT32_MAX));
}

constexpr void Gain(int32_t& amount, int64_t change) { amount = Plus(amount, change); }

}  // namespace kiv::bar
