#pragma once
// Tamsel's table: the games are apart for their tests.
#include <cstdint>

namespace kiv::bar {
class Dialogue;
class GameScreen;
class Ledger;
}

namespace kiv::games {

// The ante for dice (cap 10,000) or poker (cap 100,000), taken from the
// money; 0 when refused.
int32_t TakeAnte(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, int32_t cap);
void DiceRoll(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen);
void IndianPoker(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen);
void Bottles(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen);

}  // namespace kiv::games
