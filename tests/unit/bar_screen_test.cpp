#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar/BarScreen.h"
#include "bar/BarWriter.h"
#include "bar/FloorMap.h"
#include "platform/Random.h"
#include "support/ScreenHelpers.h"
#include "support/ScriptedRandom.h"
#include "support/TermKit.h"

using kiv::bar::BarScreen;
using kiv::bar::BarWriter;
using kiv::bar::FloorMap;
using kiv::test::PcColour;
using kiv::test::TermKit;
namespace cell = kiv::bar::cell;

namespace {

std::string C(int code) { return std::string(1, static_cast<char>(code)); }
std::string Rep(int code, int n) { return std::string(static_cast<size_t>(n), static_cast<char>(code)); }

// The draws of a floor built with the race track's rail on the bottom row,
// the row of the door: machine at 1, track from column 10 down to row 11,
// the nine regulars on the first nine seats.
std::vector<kiv::test::Draw> RailOnBottomRow() {
  std::vector<kiv::test::Draw> d = {{52, 0}, {23, 8}, {8, 7}};
  for (int seat = 0; seat < 9; ++seat) d.push_back({FloorMap::kSeats, seat});
  return d;
}
// The bar screen drawn for a remote caller, the player at the door.
struct ScreenKit {
  explicit ScreenKit(std::vector<kiv::test::Draw> floor = {}) : writer(tk.output, tk.input), screen(tk.output, writer, map) {
    kiv::test::ScriptedRandom r(3);
    if (!floor.empty()) r.Script(floor);
    map.Build(r);
    tk.output.ClearScreen();
    screen.Draw({67, 20}, {0, 0});
  }
  std::string Local(int row) { return kiv::test::RowText(tk.Screen(), row); }
  std::string Caller(int row) { return tk.Caller().RowText(row); }
  TermKit tk;
  BarWriter writer;
  FloorMap map;
  BarScreen screen;
};

}  // namespace

TEST(BarScreen, TheFrameTheMenuAndTheMessageLineAreInTheirColumns) {
  ScreenKit s;
  const std::string blank80(80, ' ');
  const std::string top = std::string(9, ' ') + C(218) + Rep(196, 59) + C(191) + std::string(10, ' ');
  const std::string bottom = std::string(9, ' ') + C(192) + Rep(196, 56) + "   " + C(217) + std::string(10, ' ');
  const std::string message = std::string(10, ' ') + "-=" + C(240) + "       Welcome to the Kiv!  Make your move...    " +
                              C(240) + "=-";
  for (const auto& [row, text] : {std::pair{6, top}, {21, bottom}, {22, message + std::string(80 - message.size(), ' ')}}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(s.Local(row), text);
    EXPECT_EQ(s.Caller(row), text);
  }
  EXPECT_EQ(s.Local(6)[9], '\xDA') << "the top corners in columns 10 and 70";
  EXPECT_EQ(s.Local(6)[69], '\xBF');
  EXPECT_EQ(s.Local(21).substr(66, 3), "   ") << "the door's gap in columns 67 to 69";

  // Left and right of the frame: the menu; columns 10 and 70 the frame's sides.
  struct Side {
    int row;
    const char* left;   // columns 1..9
    const char* right;  // columns 71..80
  } sides[] = {
      {7, "         ", "          "},  {12, "         ", "          "},
      {13, "[V]iew   ", "  [Q]uit  "}, {14, "   Stats ", " [R]edraw "},
      {15, "         ", "  [H]elp  "}, {16, "         ", "          "},
      {20, "         ", "          "},
  };
  for (const Side& side : sides) {
    SCOPED_TRACE(side.row);
    for (const std::string& line : {s.Local(side.row), s.Caller(side.row)}) {
      EXPECT_EQ(line.substr(0, 9), side.left);
      EXPECT_EQ(line[9], '\xB3');
      EXPECT_EQ(line[69], '\xB3');
      EXPECT_EQ(line.substr(70), side.right);
    }
  }
  EXPECT_EQ(s.tk.Caller().ColourAt(2, 13).fg, 15) << "the menu letter in white";
  EXPECT_EQ(s.tk.Caller().ColourAt(4, 13).fg, 11);
}

TEST(BarScreen, TheLogoKeepsLeftOfTheTimePanel) {
  ScreenKit s;
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_NE(s.Local(row).substr(0, 33), std::string(33, ' '));
    if (row != 2 && row != 3) {
      EXPECT_EQ(s.Local(row).substr(42), std::string(38, ' '));
    }
  }
  EXPECT_EQ(s.Local(2).substr(42), "  > Closin' Time In <" + std::string(17, ' '));
  EXPECT_EQ(s.Caller(2), s.Local(2));
}

TEST(BarScreen, TheTimeBoxFillsTheDrawnBrackets) {
  struct Case {
    int32_t seconds;
    const char* box;  // columns 51..57
  } cases[] = {
      {-1, "[  :  ]"},  // as drawn, before the first tick
      {754, "[12:34]"},
      {5, "[00:05]"},
      {5999, "[99:59]"},
      {256 * 60 + 61, "[01:01]"},  // the minutes are one byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    ScreenKit s;
    if (c.seconds >= 0) s.screen.DrawTimeBox(c.seconds);
    EXPECT_EQ(s.Local(3).substr(50, 7), c.box);
    EXPECT_EQ(s.Caller(3).substr(50, 7), c.box);
    EXPECT_EQ(s.Local(3).substr(57), "     <" + std::string(17, ' '));
    if (c.seconds >= 0) {
      EXPECT_EQ(s.tk.Caller().ColourAt(52, 3).fg, 9);
      EXPECT_EQ(s.tk.Caller().ColourAt(54, 3).fg, 8);
      EXPECT_EQ(s.tk.Caller().ColourAt(56, 3).fg, 9);
      EXPECT_EQ(s.tk.Caller().ColourAt(57, 3).fg, 11) << "the bracket keeps its colour";
    }
  }
}

TEST(BarScreen, EveryFloorCellLooksAsItDoesDrawnAlone) {
  // Drawn alone, a cell always ends on a black background; the whole floor
  // must look the same, also after the signs and the track's grey rail.
  for (bool rail : {false, true}) {
    SCOPED_TRACE(rail);
    std::vector<kiv::test::Draw> floor = rail ? RailOnBottomRow() : std::vector<kiv::test::Draw>{};
    ScreenKit whole(floor);
    ScreenKit alone(floor);
    if (rail) {
      ASSERT_EQ(whole.map.At(10, 14), cell::kRail);
    }
    alone.tk.output.ClearScreen();
    for (int r = 1; r <= FloorMap::kRows; ++r)
      for (int c = 1; c <= FloorMap::kCols; ++c) alone.screen.DrawCell(c, r);
    for (int r = 1; r <= FloorMap::kRows; ++r)
      for (int c = 1; c <= FloorMap::kCols; ++c) {
        if (c == 57 && r == 14) continue;  // the player stands here
        SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
        const int col = c + 10, row = r + 6;
        ASSERT_EQ(whole.tk.Screen().At(col, row).ch, alone.tk.Screen().At(col, row).ch);
        ASSERT_EQ(kiv::test::ColourAt(whole.tk.Screen(), col, row), kiv::test::ColourAt(alone.tk.Screen(), col, row));
        ASSERT_EQ(whole.tk.Caller().ColourAt(col, row), alone.tk.Caller().ColourAt(col, row));
      }
    EXPECT_EQ(whole.tk.Caller().ColourAt(68, 20), (PcColour{7, 0})) << "the door is a black gap";
  }
}

TEST(BarScreen, CellsAndThePlayerSitInsideTheFrame) {
  ScreenKit s;
  // The counter's block, the sign's letters and the player at the door.
  EXPECT_EQ(s.Local(7).substr(64, 5), "\xDB" "b\xDB\xDB\xDB");
  EXPECT_EQ(s.Local(8).substr(64, 5), "\xDB\xDB" "a\xDB\xDB");
  EXPECT_EQ(s.Local(9).substr(64, 5), "\xDB\xDB\xDBr\xDB");
  EXPECT_EQ(s.tk.Caller().ColourAt(66, 7), (PcColour{0, 4}));
  EXPECT_EQ(s.tk.Caller().ColourAt(67, 8), (PcColour{0, 2}));
  EXPECT_EQ(s.Local(20).substr(66, 2), "\x01 ");
  EXPECT_EQ(kiv::test::ColourAt(s.tk.Screen(), 67, 20).fg, 14);
  for (int k = 1; k <= 9; ++k) {
    auto p = s.map.CharacterPlace(k);
    const uint8_t face = s.tk.Screen().At(p.col + 10, p.row + 6).ch;
    EXPECT_TRUE(face == 235 || face == 229 || face == 233 || face == 236 || face == 224) << k;
  }
  // Rows 1 to 22, the player's face included, look the same to the caller
  // as on the sysop's screen.
  for (int row = 1; row <= 22; ++row) {
    SCOPED_TRACE(row);
    const std::string local = s.Local(row);
    EXPECT_EQ(s.Caller(row), local);
    for (int col = 1; col <= 80; ++col) {
      if (local[col - 1] == ' ') continue;
      ASSERT_EQ(s.tk.Caller().ColourAt(col, row), kiv::test::ColourAt(s.tk.Screen(), col, row)) << col;
    }
  }
}
