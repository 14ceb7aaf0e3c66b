#pragma once
// The bar's mini-games, each entered from the floor's dispatch with the
// scene it plays on.
namespace kiv::bar {
class Scene;
}

namespace kiv::games {

void lightCycleDuel(bar::Scene& scene);  // the Tron table
void chickenRaces(bar::Scene& scene);    // the chicken track
void gamblersTable(bar::Scene& scene);   // Tamsel's dice, poker and bottles

}  // namespace kiv::games
