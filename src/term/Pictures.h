#pragma once
// The PC shows every code as a picture, the bell and ESC included; a
// caller's terminal acts on some of them instead. Those few go to the
// caller as pictures of their own: in UTF-8 the PC's glyph, in code page
// 437 a printable stand-in.
#include <cstdint>

namespace kiv::term {

// Bell, backspace, tab, line feed, vertical tab, form feed, carriage
// return, ESC; and 26, which many terminals swallow.
bool TerminalActsOn(uint8_t c);

// The printable character a code-page-437 caller sees for such a code
// ("<" for ESC's left arrow); any other code is its own.
uint8_t PictureStandIn(uint8_t c);

}  // namespace kiv::term
