#pragma once
// The characters and furniture the player bumps into.
namespace kiv::bar {
class Scene;
}

namespace kiv::encounters {

// The dispatch for a cell the player tried to enter (outside the floor or
// not walkable). The player stays where they were.
void bumpInto(bar::Scene& scene, int x, int y);

// The common answer when the player declines: maybe a random event, then a
// quote.
void barChatter(bar::Scene& scene);
void randomEncounter(bar::Scene& scene);

void bartender(bar::Scene& scene);
void tovik(bar::Scene& scene);
void gorlen(bar::Scene& scene);

// Characters and games whose own encounters are still to come.
void comingSoon(bar::Scene& scene, int character);
void tronTable(bar::Scene& scene);
void chickenTrack(bar::Scene& scene);

}  // namespace kiv::encounters
