/*
 * Builds floors from seeded random draws and checks what must hold for each: fixed furniture keeps
 * its cells, movable pieces stay whole and the nine characters sit apart.
 */
#include <gtest/gtest.h>

#include <set>

#include "bar/FloorMap.h"
#include "platform/Random.h"

using kiv::bar::FloorMap;
namespace cell = kiv::bar::cell;

TEST(FloorMap, FixedFurnitureStaysAndCharactersTakeDistinctSeats) {
  kiv::platform::SeededRandom random(7);
  for (int round = 0; round < 200; ++round) {
    FloorMap m;
    m.Build(random);
    EXPECT_EQ(m.At(57, 14), cell::kDoorway);
    EXPECT_EQ(m.At(58, 14), cell::kDoorway);
    EXPECT_EQ(m.At(56, 1), cell::kSignB);
    EXPECT_EQ(m.At(57, 2), cell::kSignA);
    EXPECT_EQ(m.At(58, 3), cell::kSignR);
    EXPECT_EQ(m.At(59, 1), cell::kCounter);
    EXPECT_EQ(m.At(4, 11), cell::kTable);
    EXPECT_EQ(m.At(33, 4), cell::kTableUpper);
    EXPECT_EQ(m.At(50, 9), cell::kTable);
    std::set<std::pair<int, int>> seats;
    int machine = 0, track = 0;
    for (int r = 1; r <= FloorMap::kRows; ++r)
      for (int c = 1; c <= FloorMap::kCols; ++c) {
        // Each comparison adds 0 or 1, so the sums count cells; the track's sum takes in every
        // code from kTrack to kTrackR.
        machine += m.At(c, r) == cell::kMachine;
        track += m.At(c, r) >= cell::kTrack && m.At(c, r) <= cell::kTrackR;
      }
    // Nothing overwrote the machine's T or the track's 7 x 4 block and rail ends.
    EXPECT_EQ(machine, 4);
    EXPECT_EQ(track, 30);
    for (int k = 1; k <= 9; ++k) {
      auto p = m.CharacterPlace(k);
      EXPECT_EQ(m.At(p.col, p.row), k);
      seats.insert({p.col, p.row});
    }
    // The set drops repeated places, so a shared seat would leave fewer than nine.
    EXPECT_EQ(seats.size(), 9u);
  }
}

TEST(FloorMap, TwoBuildsDiffer) {
  kiv::platform::SeededRandom random(99);
  FloorMap a, b;
  // Both floors draw from one generator, so the second build continues the sequence instead of
  // starting it again.
  a.Build(random);
  b.Build(random);
  bool differ = false;
  for (int r = 1; r <= FloorMap::kRows; ++r)
    for (int c = 1; c <= FloorMap::kCols; ++c) differ |= a.At(c, r) != b.At(c, r);
  EXPECT_TRUE(differ);
}

TEST(FloorMap, OnlyCodesAboveThirtyAreWalkable) {
  EXPECT_FALSE(FloorMap::Walkable(30));
  EXPECT_TRUE(FloorMap::Walkable(cell::kDoorway));
  EXPECT_TRUE(FloorMap::Walkable(cell::kFloor));
  // Columns 0 and 60 lie just outside the 59 columns, where At answers 0.
  EXPECT_EQ(FloorMap().At(0, 5), 0);
  EXPECT_EQ(FloorMap().At(60, 5), 0);
}
