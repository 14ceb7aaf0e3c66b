#include "door/Editors.h"

namespace kiv::door {

// The adapter answers as VGA, whose font information gives the cell height.
int Editors::CharacterHeight() const { return pf_.video.ScanLines(); }

void Editors::CursorUnderline() {
  const int h = CharacterHeight();
  pf_.video.SetCursorShape(static_cast<uint8_t>(h - 2), static_cast<uint8_t>(h - 1));
}

void Editors::CursorBlock() {
  pf_.video.SetCursorShape(1, static_cast<uint8_t>(CharacterHeight() - 1));
}

void Editors::CursorHide() { pf_.video.SetCursorShape(0x20, 0x00); }

}  // namespace kiv::door
