#pragma once
// The video BIOS calls the kit uses: cursor shapes and the adapter query,
// answered as a VGA colour adapter with 16 scan lines per character.
#include "platform/TextScreen.h"

namespace kiv::platform {

class VideoBios {
 public:
  explicit VideoBios(TextScreen& screen) : screen_(screen) {}
  bool ColourAdapter() const { return true; }
  int ScanLines() const { return 16; }
  void SetCursorShape(uint8_t start, uint8_t end) { screen_.SetShape({start, end}); }
  CursorShape GetCursorShape() const { return screen_.Shape(); }
  // Normal cursor: two scan lines at the bottom of the cell.
  void NormalCursor() { SetCursorShape(static_cast<uint8_t>(ScanLines() - 2), static_cast<uint8_t>(ScanLines() - 1)); }
  void HideCursor() { SetCursorShape(0x20, 0); }
  void BlockCursor() { SetCursorShape(0, static_cast<uint8_t>(ScanLines() - 1)); }

 private:
  TextScreen& screen_;
};

}  // namespace kiv::platform
