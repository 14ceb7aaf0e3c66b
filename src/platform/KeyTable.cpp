/*
 * Two switches and one range test turn the last part of an escape sequence into a PC scan code or
 * a typed character, with 0 for no match.
 */
#include "platform/KeyTable.h"

#include "platform/Keyboard.h"

namespace kiv::platform::keytable {

uint8_t TildeScan(int n) {
  switch (n) {
    case 1: case 7: return scan::kHome;
    case 4: case 8: return scan::kEnd;
    case 2: return scan::kIns;
    case 3: return scan::kDel;
    case 5: return scan::kPgUp;
    case 6: return scan::kPgDn;
    default: return 0;
  }
}

uint8_t FinalScan(uint8_t final, bool csi) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    // K and @ count only after ESC [; after ESC O they give 0.
    case 'K': return csi ? scan::kEnd : 0;
    case '@': return csi ? scan::kIns : 0;
    default: return 0;
  }
}

uint8_t KeypadChar(uint8_t final) {
  constexpr uint8_t kEnter = 13;
  // 'r' is two past 'p', so it gives '2'.
  if (final >= 'p' && final <= 'y') return static_cast<uint8_t>('0' + (final - 'p'));
  return final == 'M' ? kEnter : 0;
}

}  // namespace kiv::platform::keytable
