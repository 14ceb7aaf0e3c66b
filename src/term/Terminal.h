#pragma once
// The terminal layer of one program, wired once: the ANSI interpreter, the
// two-screen output, the input, the sysop's hot keys and the status line
// refer to each other, and this is the only place that hands them their
// neighbours. Every program's kit, and every test kit, builds one.
#include "platform/Platform.h"
#include "term/Ansi.h"
#include "term/HotKeys.h"
#include "term/Input.h"
#include "term/Output.h"
#include "term/StatusLine.h"

namespace kiv::term {

// The parts' accessors are named after their types, so the types are
// written qualified inside the class.
class Terminal {
 public:
  explicit Terminal(const platform::Platform& pf);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  term::Ansi& Ansi() { return ansi_; }
  term::Output& Output() { return output_; }
  term::Input& Input() { return input_; }
  term::HotKeys& HotKeys() { return hotKeys_; }
  StatusLine& Status() { return status_; }

  // No caller and no line: colours straight onto the sysop's screen.
  void LocalOnly();

 private:
  platform::Platform pf_;
  term::Ansi ansi_;
  term::Output output_;
  term::Input input_;
  term::HotKeys hotKeys_;
  StatusLine status_;
};

}  // namespace kiv::term
