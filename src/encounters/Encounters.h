#pragma once
// The characters and furniture the player bumps into.
#include <cstdint>
#include <functional>

namespace kiv::bar {
class Dialogue;
class FloorView;
class GameScreen;
class Ledger;
class Lookups;
class Scene;
}

namespace kiv::encounters {

// The dispatch for a cell the player tried to enter (outside the floor or
// not walkable). The player stays where they were.
void BumpInto(bar::Scene& scene, int x, int y);

// The common answer when the player declines: maybe a random event, then a
// quote.
void BarChatter(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor);
void RandomEncounter(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor);

void Bartender(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor);
void Tovik(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor);
void Gorlen(bar::Dialogue& talk, bar::Ledger& books);
void TraderDesk(bar::Dialogue& talk, bar::Ledger& books, bar::Lookups& lookups);
void VessalyEncounter(bar::Dialogue& talk, bar::Ledger& books);

// Vessaly's hook-up score: ((money + bank) div experience) x reactor units,
// in 64 bits so that a rich player does not wrap round; no experience (or
// less) scores 0.
int64_t HookUpScore(int32_t money, int32_t bank, int32_t experience, int32_t reactorUnits);

// Welka's shop: one item of twenty a talk. OfferPrice asks the price, takes
// the money and applies what lasts (`paid`, run right after the money is
// taken) before the common answer; true when the item was bought.
void JunkDealer(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor);
bool OfferPrice(bar::Dialogue& talk, bar::Ledger& books, bar::FloorView& floor, int32_t price,
                const std::function<void()>& paid);

// The faction quests: Darro of the Alliance, Kresk of the Maraken, and Kiv,
// who arms Kresk's hit men.
void DarroEncounter(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen);
void KreskEncounter(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor);
void KivEncounter(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, bar::FloorView& floor);

// After a won fight: Experience div `divisor` (10 or 50), at least 25.
void FightReward(bar::Dialogue& talk, bar::Ledger& books, int divisor);

}  // namespace kiv::encounters
