#include "door/Editors.h"
#include "term/Kit.h"

namespace kiv::door {

// The adapter answers as VGA, whose font information gives the cell height.
int Editors::CharacterHeight() const { return kit_.pf.video.ScanLines(); }

void Editors::CursorUnderline() {
  const int h = CharacterHeight();
  kit_.pf.video.SetCursorShape(static_cast<uint8_t>(h - 2), static_cast<uint8_t>(h - 1));
}

void Editors::CursorBlock() {
  kit_.pf.video.SetCursorShape(1, static_cast<uint8_t>(CharacterHeight() - 1));
}

void Editors::CursorHide() { kit_.pf.video.SetCursorShape(0x20, 0x00); }

}  // namespace kiv::door
