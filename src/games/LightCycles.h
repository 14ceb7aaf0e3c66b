#pragma once
// The light-cycle duel at the Tron table: a stake, the arena, the countdown,
// then a tick every period with the player's key read without waiting,
// until a cycle runs into a wall or a trail.
#include <cstdint>
#include <functional>
#include <optional>

#include "games/Arena.h"

namespace kiv::bar {
class Dialogue;
class GameScreen;
class Ledger;
}

namespace kiv::games {

// One tick is one step of the PC's clock (18.2 steps a second), the pace
// the duel was made to play at.
constexpr int kDuelTickMs = 55;

enum class DuelEnd { Going, PlayerCrashed, BarCrashed };

class CycleDuel {
 public:
  CycleDuel(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen)
      : talk_(talk), books_(books), screen_(screen) {}

  // The whole game, from the question to the payout.
  void Play();

  // Called before each tick's pause with the tick's number (1, 2, ...):
  // tests hand in their keys here.
  std::function<void(int)> beforeTick;

  // The arena and one tick, for the game loop and its tests. A key of
  // nullopt is no key this tick.
  void StartArena();
  DuelEnd Step(std::optional<uint8_t> key);
  const Cycle& Player() const { return player_; }
  const Cycle& Bars() const { return bar_; }
  int Ticks() const { return ticks_; }

 private:
  bool TakeStake(int32_t& stake);
  void Countdown();
  DuelEnd RunTicks();
  void Draw(const Cycle& c, const char* colour);
  void DrawBoth();
  void CrashMarks(const Cycle& c);
  void Finish(DuelEnd end, int32_t stake);

  bar::Dialogue& talk_;
  bar::Ledger& books_;
  bar::GameScreen& screen_;
  Arena arena_;
  Cycle player_, bar_;
  int ticks_ = 0;
  bool playerDrawnLast_ = false;
};

}  // namespace kiv::games
