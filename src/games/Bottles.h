#pragma once
// Tamsel's bottle pyramid: a hundred bottles, a wobbling aim and one throw.
#include <array>
#include <cstdint>

namespace kiv::bar {
class Dialogue;
class GameScreen;
}

namespace kiv::games {

class BottlePyramid {
 public:
  // The aim stays within these.
  static constexpr int kLeft = 26, kRight = 50, kTop = 5, kBottom = 17;

  BottlePyramid(bar::Dialogue& talk, bar::GameScreen& screen)
      : talk_(talk), screen_(screen) {}

  void Build();  // the hundred bottles, drawn
  bool BottleAt(int x, int y) const;
  int Bottles() const;
  // The aim shakes until a key comes, the bar clock running meanwhile.
  void Wobble();
  void Jitter();
  // Knocks down the bottle at the aim and maybe its neighbours; the count.
  int Throw() { return Knock(aimX, aimY); }

  int aimX = 38, aimY = 11;

 private:
  void Step(int pause);
  int Knock(int x, int y);
  void DrawCell(int x, int y);

  bar::Dialogue& talk_;
  bar::GameScreen& screen_;
  std::array<std::array<bool, 26>, 81> grid_{};  // [x][y], screen cells
};

}  // namespace kiv::games
