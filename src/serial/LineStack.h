#pragma once
// What sits between the serial layer and the terminal layer for the node's
// caller: the telnet protocol on a raw telnet socket, and the translation
// for a UTF-8 terminal (with `auto`, told by the telnet terminal type where
// it says, else asked of the terminal itself).
#include <memory>

#include "door/NodeSettings.h"
#include "serial/CharsetLine.h"
#include "serial/TelnetFramer.h"
#include "serial/TelnetLine.h"
#include "platform/Clock.h"
#include "term/CallerLine.h"

namespace kiv::serial {

// How long the start waits for a telnet client's terminal type and window;
// the charset probe, where the type says nothing, has what is left of its
// own wait.
constexpr int kTerminalTypeWaitMs = 500;

class LineStack {
 public:
  // Builds the layers over `base` (the line just opened; `framer` holds the
  // telnet commands its I/O thread took out, if any); the caller's terminal
  // hears from them at once (telnet's offer, the charset question).
  LineStack(term::CallerLine& base, TelnetFramer* framer, const door::NodeSettings& node, platform::Clock& clock);

  // The line the terminal layer uses.
  term::CallerLine& Top() { return *top_; }
  const CharsetLine* Charset() const { return charset_.get(); }
  const TelnetLine* Telnet() const { return telnet_.get(); }

 private:
  bool FindUtf8(platform::Clock& clock, int32_t start, std::string& typed);

  std::unique_ptr<TelnetLine> telnet_;
  std::unique_ptr<CharsetLine> charset_;
  term::CallerLine* top_;
};

}  // namespace kiv::serial
