#pragma once
// The keys that walk the player across the floor as the caller's screen
// shows it, from a screen place up to the first cell a test looks for and
// one step into it; empty when no such cell can be reached.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "support/CallerScreen.h"

namespace kiv::test {

using CellWanted = std::function<bool(uint8_t ch, const PcColour& colour)>;

// A way across the floor and where it ends: the cell walked into and the
// one the player is left standing on.
struct Walk {
  std::string keys;  // empty when no such cell can be reached
  int col = 0, row = 0;
  int standCol = 0, standRow = 0;
};

// The way to the nearest cell wanted that is not one of `skip`.
inline Walk WalkTo(const CallerScreen& s, int col, int row, const CellWanted& wanted,
                   const std::set<std::pair<int, int>>& skip = {}) {
  struct Step {
    int dc, dr;
    char key;
  };
  constexpr Step kSteps[] = {{0, -1, '8'}, {-1, 0, '4'}, {1, 0, '6'}, {0, 1, '2'}};
  auto inside = [](int c, int r) { return c >= 11 && c <= 69 && r >= 7 && r <= 20; };
  auto at = [&](int c, int r) { return static_cast<uint8_t>(s.RowText(r)[c - 1]); };
  auto walkable = [&](int c, int r) {
    const uint8_t ch = at(c, r);
    return (ch == 219 && s.ColourAt(c, r).fg == 8) || ch == ' ';  // floor or doorway
  };
  std::map<std::pair<int, int>, std::string> path{{{col, row}, ""}};
  std::deque<std::pair<int, int>> todo{{col, row}};
  while (!todo.empty()) {
    const auto [c, r] = todo.front();
    todo.pop_front();
    const std::string here = path[{c, r}];
    for (const Step& st : kSteps) {
      const int nc = c + st.dc, nr = r + st.dr;
      if (!inside(nc, nr) || path.count({nc, nr})) continue;
      if (wanted(at(nc, nr), s.ColourAt(nc, nr)) && !skip.count({nc, nr})) return {here + st.key, nc, nr, c, r};
      if (!walkable(nc, nr)) continue;
      path[{nc, nr}] = here + st.key;
      todo.push_back({nc, nr});
    }
  }
  return {};
}

inline std::string WalkInto(const CallerScreen& s, int col, int row, const CellWanted& wanted) {
  return WalkTo(s, col, row, wanted).keys;
}

// The Tron table (a magenta block) and the chicken track (its grey shade).
inline bool TronTable(uint8_t ch, const PcColour& c) { return ch == 219 && c.fg == 13; }
inline bool ChickenTrack(uint8_t ch, const PcColour&) { return ch == 176; }

}  // namespace kiv::test
