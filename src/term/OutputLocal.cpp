#include <algorithm>

#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Kit.h"
#include "term/Output.h"
#include "util/Text.h"

namespace kiv::term {

// The start-up and sysop screens: local screen only, with the backtick codes
// understood by the interpreter; the caller's line is never touched.

void Output::LocalWrite(std::string_view text) {
  if (localLine_.size() < 1024) localLine_ += text;  // screens without line ends need no log
  if (kit_.ansi)
    kit_.ansi->AnsiCodedWrite(text);
  else
    kit_.pf.screen.Write(text);
}

void Output::LocalWriteLine(std::string_view text) {
  LocalWrite(text);
  kit_.pf.screen.Write("\r\n");
  kit_.pf.console.LogLine(util::StripCodes(localLine_));
  localLine_.clear();
}

void Output::LocalMorePrompt() {
  const size_t logged = localLine_.size();
  kit_.pf.screen.SetForeground(2);
  LocalWrite("  `![`9MORE`!]");
  if (kit_.input) {
    kit_.input->WaitLocalKey();  // also notices a terminal that hung up
  } else {
    auto& keys = kit_.pf.keyboard;
    kit_.pf.console.Present();
    while (!keys.KeyPressed()) kit_.pf.clock.WaitForInput(10);
    // An extended key is two codes; both belong to this one key press.
    if (keys.ReadKey() == 0 && keys.KeyPressed()) keys.ReadKey();
  }
  LocalWrite("\b\b\b\b\b\b\b\b        \b\b\b\b\b\b\b\b");
  localLine_.resize(std::min(logged, localLine_.size()));  // the prompt is gone again: none of it to log
}

}  // namespace kiv::term
