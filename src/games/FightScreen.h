#pragma once
// What the fight draws: its screen with the weapon menu, the two healths,
// the shots flying across row 11 and the marks of a blow.
#include <string>
#include <string_view>

#include "games/FightWeapons.h"

namespace kiv::bar {
class Scene;
}

namespace kiv::games {

class FightScreen {
 public:
  FightScreen(bar::Scene& scene, std::string_view opponent) : scene_(scene), opponent_(opponent) {}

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

  bar::Scene& scene_;
  std::string opponent_;
};

}  // namespace kiv::games
