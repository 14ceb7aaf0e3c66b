#pragma once
// What sits between the serial layer and the terminal layer for the node's
// caller: the telnet protocol on a raw telnet socket, and the translation
// for a UTF-8 terminal (asked of the terminal itself with `auto`).
#include <memory>

#include "door/NodeSettings.h"
#include "serial/CharsetLine.h"
#include "serial/TelnetLine.h"
#include "platform/Clock.h"
#include "term/CallerLine.h"

namespace kiv::serial {

class LineStack {
 public:
  // Builds the layers over `base` (the line just opened); the caller's
  // terminal hears from them at once (telnet's offer, the charset question).
  LineStack(term::CallerLine& base, const door::NodeSettings& node, platform::Clock& clock);

  // The line the terminal layer uses.
  term::CallerLine& Top() { return *top_; }
  const CharsetLine* Charset() const { return charset_.get(); }

 private:
  std::unique_ptr<TelnetLine> telnet_;
  std::unique_ptr<CharsetLine> charset_;
  term::CallerLine* top_;
};

}  // namespace kiv::serial
