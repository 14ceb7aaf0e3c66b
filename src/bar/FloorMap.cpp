#include "bar/FloorMap.h"

#include "platform/Random.h"

namespace kiv::bar {

namespace {
constexpr MapPos kSeatTable[FloorMap::kSeats] = {
    {2, 11},  {3, 10},  {4, 9},   {5, 10},  {6, 11},  {5, 12},  {4, 13},  {3, 12},
    {31, 4},  {32, 5},  {33, 5},  {34, 5},  {35, 5},  {36, 4},  {35, 3},  {34, 3},
    {33, 3},  {32, 3},  {28, 13}, {28, 12}, {29, 11}, {30, 11}, {31, 12}, {31, 13},
    {49, 8},  {50, 7},  {51, 8},  {52, 9},  {51, 10}, {50, 11}, {49, 10}};

std::string Char(uint8_t c) { return std::string(1, static_cast<char>(c)); }
}  // namespace

MapPos FloorMap::Seat(int n) { return (n >= 1 && n <= kSeats) ? kSeatTable[n - 1] : MapPos{}; }

uint8_t FloorMap::At(int col, int row) const {
  return Inside(col, row) ? cells_[(row - 1) * kCols + (col - 1)] : 0;
}

void FloorMap::Set(int col, int row, uint8_t code) {
  if (Inside(col, row)) cells_[(row - 1) * kCols + (col - 1)] = code;
}

void FloorMap::Build(platform::Random& random) {
  cells_.fill(cell::kFloor);
  Set(57, 14, cell::kDoorway);
  Set(58, 14, cell::kDoorway);
  for (int r = 1; r <= 3; ++r)
    for (int c = 55; c <= 59; ++c) Set(c, r, cell::kCounter);
  Set(56, 1, cell::kSignB);
  Set(57, 2, cell::kSignA);
  Set(58, 3, cell::kSignR);

  int k = random.Next(52) + 1;
  Set(k, 1, cell::kMachine);
  Set(k + 1, 1, cell::kMachine);
  Set(k + 2, 1, cell::kMachine);
  Set(k + 1, 2, cell::kMachine);

  int j = random.Next(23) + 2;
  int i = (j >= 9 && j <= 17) ? random.Next(8) + 4 : random.Next(2) + 4;
  for (int c = j; c <= j + 6; ++c) {
    for (int r = i; r <= i + 2; ++r) Set(c, r, cell::kTrack);
    Set(c, i + 3, cell::kRail);
  }
  Set(j - 1, i + 3, cell::kRailLeft);
  Set(j + 7, i + 3, cell::kRailRight);
  Set(j + 1, i, cell::kTrackM);
  Set(j + 3, i + 1, cell::kTrackC);
  Set(j + 5, i + 2, cell::kTrackR);

  Set(3, 11, cell::kTableRight);
  Set(4, 10, cell::kTableLower);
  Set(4, 11, cell::kTable);
  Set(4, 12, cell::kTableRight);
  Set(5, 11, cell::kTableLower);
  Set(32, 4, cell::kTableLower);
  Set(33, 4, cell::kTableUpper);
  Set(34, 4, cell::kTableUpper);
  Set(35, 4, cell::kTable);
  for (int c = 29; c <= 30; ++c)
    for (int r = 12; r <= 13; ++r) Set(c, r, cell::kTable);
  Set(50, 8, cell::kTable);
  Set(50, 9, cell::kTable);
  Set(50, 10, cell::kTable);
  Set(49, 9, cell::kTable);
  Set(51, 9, cell::kTable);

  bool taken[kSeats + 1] = {};
  for (int ch = 1; ch <= 9; ++ch) {
    int s;
    do {
      s = random.Next(kSeats) + 1;
    } while (taken[s]);
    taken[s] = true;
    places_[ch - 1] = Seat(s);
    Set(places_[ch - 1].col, places_[ch - 1].row, static_cast<uint8_t>(ch));
  }
}

std::string FloorMap::Glyph(uint8_t code) {
  switch (code) {
    case 1: case 2: case 3: case 7: case 8: return "`^`@" + Char(235);
    case 4: return "`^`0" + Char(229);
    case 5: return "`^`#" + Char(233);
    case 6: return "`^`9" + Char(236);
    case 9: return "`^`$" + Char(224);
    case cell::kCounter: return "`$" + Char(219);
    case cell::kSignB: return "`~`*b";
    case cell::kSignA: return "`~`(a";
    case cell::kSignR: return "`~`)r";
    case cell::kMachine: return "`#" + Char(219);
    case cell::kTrack: return "`8" + Char(176);
    case cell::kRail: return "`_`9" + Char(196);
    case cell::kRailLeft: return "`_`!" + Char(174);
    case cell::kRailRight: return "`_`!" + Char(175);
    case cell::kTrackM: return "`!M";
    case cell::kTrackC: return "`!C";
    case cell::kTrackR: return "`!R";
    case cell::kTable: return "`^`6" + Char(219);
    case cell::kTableLower: return "`^`6" + Char(220);
    case cell::kTableLeft: return "`^`6" + Char(221);
    case cell::kTableRight: return "`^`6" + Char(222);
    case cell::kTableUpper: return "`^`6" + Char(223);
    case cell::kFloor: return "`8" + Char(219);
    default: return "`7" + Char(code);
  }
}

}  // namespace kiv::bar
