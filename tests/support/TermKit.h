#pragma once
// The terminal layer wired the way the start-up leaves it for a remote
// caller: output to both screens, local text through the ANSI interpreter,
// colour on, the caller on a recording line, the window above the status line.
#include "door/NodeSettings.h"
#include "support/CallerScreen.h"
#include "support/RecordingLine.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Kit.h"
#include "term/Output.h"

namespace kiv::test {

struct TermKit {
  TermKit() : kit(tp.Get()), ansi(tp.screen), output(kit), input(kit) {
    kit.line = &line;
    kit.output = &output;
    kit.ansi = &ansi;
    kit.input = &input;
    kit.node = &node;
    node.GraphicsMode = 3;
    node.LocalMode = false;
    node.TimeLimit = 60;
    output.LocalMode = false;
    output.GraphicsMode = 3;
    output.ColourReady = true;
    output.LocalAnsi = true;
    output.LocalColour = true;
    tp.screen.SetWindow(1, 1, 80, 24);
  }
  TermKit(const TermKit&) = delete;
  TermKit& operator=(const TermKit&) = delete;

  // The caller's screen, brought up to date with everything sent so far.
  CallerScreen& Caller() {
    caller.Feed(line.sent.substr(fed_));
    fed_ = line.sent.size();
    return caller;
  }

  platform::TextScreen& Screen() { return tp.screen; }

  TestPlatform tp;
  Kit kit;
  door::NodeSettings node;
  RecordingLine line;
  term::Ansi ansi;
  term::Output output;
  term::Input input;
  CallerScreen caller;

 private:
  size_t fed_ = 0;
};

}  // namespace kiv::test
