#include "term/Pictures.h"

namespace kiv::term {

bool TerminalActsOn(uint8_t c) { return (c >= 7 && c <= 13) || c == 26 || c == 27; }

uint8_t PictureStandIn(uint8_t c) {
  switch (c) {
    case 7: return '*';    // bullet
    case 8: return '#';    // inverse bullet
    case 9: return 'o';    // ring
    case 10: return '0';   // inverse ring
    case 11: return 'm';   // male sign
    case 12: return '+';   // female sign
    case 13: return 'd';   // note
    case 26: return '>';   // right arrow
    case 27: return '<';   // left arrow
    default: return c;
  }
}

}  // namespace kiv::term
