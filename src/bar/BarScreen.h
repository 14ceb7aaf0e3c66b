#pragma once
// The bar screen: logo, time box, the framed floor with the menu at its
// sides and the message line; and drawing the floor's cells and the player.
#include <cstdint>
#include <string>

#include "bar/FloorMap.h"
#include "bar/ScreenPos.h"

namespace kiv::term {
class Output;
}

namespace kiv::bar {

class BarWriter;

class BarScreen {
 public:
  BarScreen(term::Output& output, BarWriter& writer, FloorMap& map) : output_(output), writer_(writer), map_(map) {}

  // Rows 1 to 22, every map cell, then the player.
  void Draw(ScreenPos player, ScreenPos previous);
  void DrawCell(int col, int row);
  void DrawRow(int row);  // one whole row of the floor, one cursor move
  // Draws the face at the player's place, then the cell left behind.
  void DrawPlayer(ScreenPos player, ScreenPos previous);
  // The time box, MM:SS, at column 52 of row 3.
  void DrawTimeBox(int32_t secondsLeft);

  static std::string Row(int row);  // the bar-coded text of screen row 1..22

 private:
  term::Output& output_;
  BarWriter& writer_;
  FloorMap& map_;
};

}  // namespace kiv::bar
