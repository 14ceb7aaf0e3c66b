/*
 * Lays out the floor as one array of cell codes and gives the coloured glyph that draws each code.
 * Build has to run first: it fills the floor, puts the furniture over it and seats the nine
 * characters last, their numbers replacing floor cells beside the tables. At and Set then work on
 * places counted from 1.
 */
#include "bar/FloorMap.h"

#include <algorithm>

#include "platform/Random.h"

namespace kiv::bar {

namespace {
// Seats 1 to 8, 9 to 18, 19 to 24 and 25 to 31 each ring one table. They are plain floor cells
// that neither the machine nor the track can reach.
constexpr MapPos kSeatTable[FloorMap::kSeats] = {
    {2, 11},  {3, 10},  {4, 9},   {5, 10},  {6, 11},  {5, 12},  {4, 13},  {3, 12},
    {31, 4},  {32, 5},  {33, 5},  {34, 5},  {35, 5},  {36, 4},  {35, 3},  {34, 3},
    {33, 3},  {32, 3},  {28, 13}, {28, 12}, {29, 11}, {30, 11}, {31, 12}, {31, 13},
    {49, 8},  {50, 7},  {51, 8},  {52, 9},  {51, 10}, {50, 11}, {49, 10}};

// Colour codes, then the glyph they colour.
FloorMap::CellText Cell(std::string_view codes, uint8_t glyph) {
  FloorMap::CellText t;
  const size_t n = std::min(codes.size(), t.bytes.size() - 1);
  std::copy_n(codes.begin(), n, t.bytes.begin());
  t.bytes[n] = static_cast<char>(glyph);
  t.size = static_cast<uint8_t>(n + 1);
  return t;
}
}  // namespace

MapPos FloorMap::Seat(int n) { return (n >= 1 && n <= kSeats) ? kSeatTable[n - 1] : MapPos{}; }

uint8_t FloorMap::At(int col, int row) const {
  // Stored row by row: cell 59, 14 is index 13 * 59 + 58 = 825, the last of 826.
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

  // The machine starts at column 1 to 52, so its third cell reaches 54 at most, just left of the
  // counter.
  int k = random.Next(52) + 1;
  Set(k, 1, cell::kMachine);
  Set(k + 1, 1, cell::kMachine);
  Set(k + 2, 1, cell::kMachine);
  Set(k + 1, 2, cell::kMachine);

  int j = random.Next(23) + 2;
  // With its rail ends the track spans columns j - 1 to j + 7. For j from 9 to 17 that lies within
  // 8 to 24, where there are no seats, so the rail may go down to row 14. Any other j can pass
  // over a table's columns, so the rail stops at row 8, above the seat in row 9.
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
    // Nine characters share 31 seats, so a free one is left at every draw.
    do {
      s = random.Next(kSeats) + 1;
    } while (taken[s]);
    taken[s] = true;
    places_[ch - 1] = Seat(s);
    Set(places_[ch - 1].col, places_[ch - 1].row, static_cast<uint8_t>(ch));
  }
}

FloorMap::CellText FloorMap::Glyph(uint8_t code) {
  switch (code) {
    case 1: case 2: case 3: case 7: case 8: return Cell("`^`@", 235);
    case 4: return Cell("`^`0", 229);
    case 5: return Cell("`^`#", 233);
    case 6: return Cell("`^`9", 236);
    case 9: return Cell("`^`$", 224);
    case cell::kCounter: return Cell("`$", 219);
    case cell::kSignB: return Cell("`~`*", 'b');
    case cell::kSignA: return Cell("`~`(", 'a');
    case cell::kSignR: return Cell("`~`)", 'r');
    case cell::kMachine: return Cell("`#", 219);
    case cell::kTrack: return Cell("`8", 176);
    case cell::kRail: return Cell("`_`9", 196);
    case cell::kRailLeft: return Cell("`_`!", 174);
    case cell::kRailRight: return Cell("`_`!", 175);
    case cell::kTrackM: return Cell("`!", 'M');
    case cell::kTrackC: return Cell("`!", 'C');
    case cell::kTrackR: return Cell("`!", 'R');
    case cell::kTable: return Cell("`^`6", 219);
    case cell::kTableLower: return Cell("`^`6", 220);
    case cell::kTableLeft: return Cell("`^`6", 221);
    case cell::kTableRight: return Cell("`^`6", 222);
    case cell::kTableUpper: return Cell("`^`6", 223);
    case cell::kFloor: return Cell("`8", 219);
    // A code without a case is drawn as the character itself: the doorway's 32 is a blank.
    default: return Cell("`7", code);
  }
}

}  // namespace kiv::bar
