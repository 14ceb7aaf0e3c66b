#pragma once
// The light-cycle arena: a grid of the screen's cells, free or blocked, the
// two cycles on it and how the bar steers its own.
#include <array>
#include <cstdint>
#include <functional>

namespace kiv::games {

enum class Heading { Up, Left, Right, Down };

struct Cycle {
  int x = 0, y = 0;
  Heading heading = Heading::Left;
};

// One cell on from (x, y) in a heading.
Cycle Ahead(const Cycle& c);

class Arena {
 public:
  static constexpr int kCols = 79, kRows = 22;
  // The playing field inside the walls.
  static constexpr int kLeft = 4, kRight = 76, kTop = 2, kBottom = 21;

  Arena() { Reset(); }
  void Reset();  // the field free, the walls around it blocked
  // Cells off the grid count as blocked.
  bool Free(int x, int y) const;
  void Block(int x, int y);

  // The heading the bar's cycle takes before its step. Ahead free: no turn.
  // Ahead blocked: it looks sideways one cell further at a time while both
  // sides are free; at the first distance where a side is blocked it turns
  // to the other side, and when both are blocked there it draws Random(50):
  // above 10 it turns to the negative side (left or up), else the positive.
  Heading Steer(const Cycle& c, const std::function<int(int)>& random) const;

 private:
  std::array<uint8_t, (kCols + 1) * (kRows + 1)> free_{};  // [x + y * (kCols + 1)], 1 = free
};

}  // namespace kiv::games
