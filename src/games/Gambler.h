#pragma once
// Tamsel's table: the games are apart for their tests.
#include <cstdint>

namespace kiv::bar {
class Scene;
}

namespace kiv::games {

// The ante for dice (cap 10,000) or poker (cap 100,000), taken from the
// money; 0 when refused.
int32_t TakeAnte(bar::Scene& scene, int32_t cap);
void diceRoll(bar::Scene& scene);
void indianPoker(bar::Scene& scene);
void bottles(bar::Scene& scene);

}  // namespace kiv::games
