#pragma once
// What the events beside the player see of the floor: where the player
// stands, the step that brought them there, the cells, and the drawing
// around the player.
#include <cstdint>

#include "bar/ScreenPos.h"

namespace kiv::bar {

class FloorView {
 public:
  virtual ~FloorView() = default;

  virtual ScreenPos PlayerAt() const = 0;
  virtual uint8_t CellAt(int col, int row) const = 0;  // 0 outside the floor
  virtual uint8_t StepKey() const = 0;                 // a direction code, 0 for none

  virtual void Flash(int background) = 0;  // clear in a colour, then black, then redraw
  virtual void DrawAbovePlayer(uint8_t glyph) = 0;
  virtual void RedrawAbovePlayer() = 0;
};

}  // namespace kiv::bar
