#pragma once
// The bar's mini-games, each entered from the floor's dispatch with the
// roles it plays on.
namespace kiv::bar {
class Dialogue;
class GameScreen;
class Ledger;
}

namespace kiv::games {

// The Tron table, the chicken track, and Tamsel's dice, poker and bottles.
void LightCycleDuel(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen);
void ChickenRaces(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen);
void GamblersTable(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen);

}  // namespace kiv::games
