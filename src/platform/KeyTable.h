#pragma once
// The keys terminals send as escape sequences, one table for the sysop's
// terminal and the callers': what each stands for on the PC's keyboard.
// How a decoder treats what the table does not hold (or a modifier) is its
// own business; what a key is, is decided here.
#include <cstdint>

namespace kiv::platform::keytable {

// ESC [ n ~, the VT220's editing keys (and rxvt's 7 and 8): the PC scan
// code, 0 for a key the PC has no match for (F5 and up, paste marks).
uint8_t TildeScan(int n);

// The keys that end in a letter, after ESC [ (csi) or ESC O: the PC scan
// code, 0 for none. ESC [ K is the End key of the ANSI terminals BBS callers
// use, ESC [ @ their Insert; F1-F4 (ESC O P..S) have no match.
uint8_t FinalScan(uint8_t final, bool csi);

// The keypad in application mode (ESC O p .. ESC O y, ESC O M): the
// character the key types, its digit or Enter (13); 0 for none.
uint8_t KeypadChar(uint8_t final);

}  // namespace kiv::platform::keytable
