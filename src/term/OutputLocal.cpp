#include <algorithm>

#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Output.h"
#include "util/Text.h"

namespace kiv::term {

// The start-up and sysop screens: local screen only, with the backtick codes
// understood by the interpreter; the caller's line is never touched.

void Output::LocalWrite(std::string_view text) {
  if (localLine_.size() < 1024) localLine_ += text;  // screens without line ends need no log
  ansi_.AnsiCodedWrite(text);
}

void Output::LocalWriteLine(std::string_view text) {
  LocalWrite(text);
  pf_.screen.Write("\r\n");
  pf_.console.LogLine(util::StripCodes(localLine_));
  localLine_.clear();
}

void Output::LocalMorePrompt() {
  const size_t logged = localLine_.size();
  pf_.screen.SetForeground(2);
  LocalWrite("  `![`9MORE`!]");
  input_.WaitLocalKey();  // also notices a terminal that hung up
  LocalWrite("\b\b\b\b\b\b\b\b        \b\b\b\b\b\b\b\b");
  localLine_.resize(std::min(logged, localLine_.size()));  // the prompt is gone again: none of it to log
}

}  // namespace kiv::term
