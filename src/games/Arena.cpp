/*
 * Keeps the grid of free and blocked cells and picks the bar's heading from it. Reset opens the
 * field, Block closes cells, and Steer only looks, through Free, leaving the move to its caller.
 * Coordinates count from 1, so row and column 0 are spare and a cell lies at x + y * 80.
 */
#include "games/Arena.h"

namespace kiv::games {

namespace {
bool Vertical(Heading h) { return h == Heading::Up || h == Heading::Down; }
}  // namespace

Cycle Ahead(const Cycle& c) {
  Cycle n = c;
  switch (c.heading) {
    case Heading::Up: --n.y; break;
    case Heading::Down: ++n.y; break;
    case Heading::Left: --n.x; break;
    case Heading::Right: ++n.x; break;
  }
  return n;
}

void Arena::Reset() {
  free_.fill(0);
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = kLeft; x <= kRight; ++x) free_[static_cast<size_t>(x + y * (kCols + 1))] = 1;
}

bool Arena::Free(int x, int y) const {
  if (x < 1 || x > kCols || y < 1 || y > kRows) return false;
  return free_[static_cast<size_t>(x + y * (kCols + 1))] == 1;
}

void Arena::Block(int x, int y) {
  if (x < 1 || x > kCols || y < 1 || y > kRows) return;
  free_[static_cast<size_t>(x + y * (kCols + 1))] = 0;
}

Heading Arena::Steer(const Cycle& c, const std::function<int(int)>& random) const {
  const Cycle next = Ahead(c);
  if (Free(next.x, next.y)) return c.heading;
  const bool vertical = Vertical(c.heading);
  // The positive side is +x when travelling up or down, +y when across.
  const int dx = vertical ? 1 : 0, dy = vertical ? 0 : 1;
  const Heading positive = vertical ? Heading::Right : Heading::Down;
  const Heading negative = vertical ? Heading::Left : Heading::Up;
  // The walls round the grid end the scan within its width.
  for (int n = 1;; ++n) {
    // Travelling up from x 10 with 12 blocked and 8 free: n 1 finds both sides free, n 2 only the
    // left, so it turns left.
    const bool posFree = Free(c.x + n * dx, c.y + n * dy);
    const bool negFree = Free(c.x - n * dx, c.y - n * dy);
    if (posFree && negFree) continue;
    if (posFree) return positive;
    if (negFree) return negative;
    // With draws from 0 to 49, 39 of 50 go to the negative side.
    return random(50) > 10 ? negative : positive;
  }
}

}  // namespace kiv::games
