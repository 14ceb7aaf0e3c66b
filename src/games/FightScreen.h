#pragma once
// What the fight draws: its screen with the weapon menu, the two healths,
// the shots flying across row 11 and the marks of a blow.
#include <string>
#include <string_view>

#include "games/FightWeapons.h"

namespace kiv::bar {
class Dialogue;
class GameScreen;
class Ledger;
}

namespace kiv::games {

class FightScreen {
 public:
  FightScreen(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, std::string_view opponent)
      : talk_(talk), books_(books), screen_(screen), opponent_(opponent) {}

  // Clears the screen, shows the fight's picture, the opponent's name and
  // the menu of the weapons carried now.
  void SetUp();
  void Healths(int you, int them);
  // A shot from the player's side to the opponent's, and back.
  void PlayerFires(const Weapon& w);
  void OpponentFires(const Weapon& w);
  // "POW!" on the upper game line and a short pause.
  void Damage(int d);

 private:
  void Fly(std::string_view shot, int from, int to);

  bar::Dialogue& talk_;
  bar::Ledger& books_;
  bar::GameScreen& screen_;
  std::string opponent_;
};

}  // namespace kiv::games
