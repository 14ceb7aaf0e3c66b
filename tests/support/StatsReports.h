#pragma once
// Small reports for kivstat's renderers: the chickens with ties, visitors
// of every kind, a name no page may take for markup.
#include <string>

#include "stats/BarReport.h"

namespace kiv::test {

// A player name with markup, quotes, an ampersand, colour codes and a
// control code (a smiley on the PC) in it.
inline const std::string kHostileName = "<script>&\"'`4Red\x01";

// Ten chickens; Vera and Boris tie on wins (Boris has fewer losses), Ada
// and Cleo tie on wins and losses.
inline stats::BarReport ChickensOnly() {
  stats::BarReport r;
  r.date = "2026-12-26 02:30";
  r.hostDay = 12;
  r.chickens = {
      {"Boris", 9, 1, 2, 3, 4, 3},       {"Vera", 9, 4, 2, 2, 5, 2}, {"Ada", 5, 5, 2, 3, 3, 3},
      {"Cleo", 5, 5, 2, 1, 2, 1},        {"Dot", 3, 7, 2, 2, 2, 2},  {"Egg Zero", 1, 9, 9, 4, 6, 0},
      {"Fowl Play", 1, 12, 12, 2, 8, 3}, {"Gus", 0, 0, 2, 1, 1, 1},  {"Hen Solo", 0, 2, 2, 5, 5, 3},
      {"Ivy", 0, 30000, 30000, 2, 2, 2},
  };
  return r;
}

inline stats::BarReport WithVisitors() {
  stats::BarReport r = ChickensOnly();
  r.visitors = {
      {3, "Zed Quill", 598, false, {{"Darro", 2}, {"Kresk", 1}}},
      {17, kHostileName, 1200, true, {}},
  };
  return r;
}

}  // namespace kiv::test
