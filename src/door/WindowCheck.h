#pragma once
// The caller's window against the bar's 80 x 25, once before the bar screen.
namespace kiv::term {
class Input;
class Output;
}  // namespace kiv::term

namespace kiv::door {

// A caller whose window is known and smaller than the bar's is told so, on a
// screen that fits 40 columns, and chooses: a key goes on anyway, Q goes back
// to the BBS (the program ends with 0). Nothing happens for a window that
// fits or one the terminal never told.
void CheckCallerWindow(term::Output& output, term::Input& input);

}  // namespace kiv::door
