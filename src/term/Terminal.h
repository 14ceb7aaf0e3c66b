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

class Terminal {
 public:
  explicit Terminal(const platform::Platform& pf);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Ansi& ansi() { return ansi_; }
  Output& output() { return output_; }
  Input& input() { return input_; }
  HotKeys& hotKeys() { return hotKeys_; }
  StatusLine& status() { return status_; }

  // No caller and no line: colours straight onto the sysop's screen.
  void LocalOnly();

 private:
  platform::Platform pf_;
  Ansi ansi_;
  Output output_;
  Input input_;
  HotKeys hotKeys_;
  StatusLine status_;
};

}  // namespace kiv::term
