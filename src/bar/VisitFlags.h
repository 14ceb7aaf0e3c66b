#pragma once
// What exists only for one visit and never survives it.
#include <cstdint>

namespace kiv::bar {

struct VisitFlags {
  bool quitRequested = false;
  bool gunCarried = false;
  bool knifeCarried = false;
  bool rhinoBombCarried = false;
  bool plasmaCannonBought = false;
  int16_t beernutTries = 0;
  bool beernutStolen = false;
  uint8_t vessalyMood = 0;
};

// Move directions as the floor records them.
enum class Move : uint8_t { None = 0, Up = 1, Left = 2, Right = 3, Down = 4 };

}  // namespace kiv::bar
