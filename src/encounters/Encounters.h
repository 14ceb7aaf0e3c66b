#pragma once
// The characters and furniture the player bumps into.
namespace kiv::bar {
class Bar;
}

namespace kiv::encounters {

// The dispatch for a cell the player tried to enter (outside the floor or
// not walkable). The player stays where they were.
void bumpInto(bar::Bar& bar, int x, int y);

// The common answer when the player declines: maybe a random event, then a
// quote.
void barChatter(bar::Bar& bar);
void randomEncounter(bar::Bar& bar);

void bartender(bar::Bar& bar);
void tovik(bar::Bar& bar);
void gorlen(bar::Bar& bar);

// Characters and games whose own encounters are still to come.
void comingSoon(bar::Bar& bar, int character);
void tronTable(bar::Bar& bar);
void chickenTrack(bar::Bar& bar);

}  // namespace kiv::encounters
