/*
 * Warns a remote caller whose window is known to be smaller than 80 x 25 and lets one key choose
 * between going on and ending the program.
 */
#include "door/WindowCheck.h"

#include <string>

#include "platform/ExitChain.h"
#include "term/CallerLine.h"
#include "term/Input.h"
#include "term/Output.h"

namespace kiv::door {

namespace {
constexpr int kBarCols = 80, kBarRows = 25;
}  // namespace

void CheckCallerWindow(term::Output& output, term::Input& input) {
  if (!output.Remote()) return;
  const term::WindowSize w = output.Line()->Window();
  // An unknown size passes without a word, and both sides must be large enough: 132 x 24 still
  // gets the warning.
  if (!w.Known() || (w.cols >= kBarCols && w.rows >= kBarRows)) return;
  output.ClearScreen();
  output.WriteCodedLine("`%The bar needs a window of 80 x 25.");
  output.WriteCodedLine("`9Yours is " + std::to_string(w.cols) + " x " + std::to_string(w.rows) + ".");
  output.WriteCodedLine("");
  output.WriteCodedLine("`9Press a key to go on anyway,");
  output.WriteCodedLine("`9or `!Q`9 to go back.");
  const uint8_t k = input.ReadChar();
  output.ClearScreen();
  if (k == 'q' || k == 'Q') {
    output.ResetCallerTerminal();
    platform::Halt(0);
  }
}

}  // namespace kiv::door
