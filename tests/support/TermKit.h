#pragma once
// The terminal layer wired the way the start-up leaves it for a remote
// caller: output to both screens, local text through the ANSI interpreter,
// colour on, the caller on a recording line, the window above the status line.
// The status line shows `node`.
#include "door/NodeSettings.h"
#include "door/Startup.h"
#include "support/CallerScreen.h"
#include "support/RecordingLine.h"
#include "support/TestPlatform.h"
#include "term/Terminal.h"

namespace kiv::test {

struct TermKit {
  TermKit() : term(tp.Get()) {
    output.SetLine(&line);
    status.SetFacts([this] { return door::StatusFactsOf(node); });
    node.graphicsMode = 3;
    node.localMode = false;
    node.timeLimit = 60;
    input.SetTimeLimit(60);
    input.SetStartTime(tp.clock.Now());
    output.SetLocalMode(false);
    output.SetGraphicsMode(3);
    output.SetColourReady(true);
    output.SetLocalAnsi(true);
    output.SetLocalColour(true);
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
  door::NodeSettings node;
  RecordingLine line;
  term::Terminal term;
  term::Ansi& ansi = term.Ansi();
  term::Output& output = term.Output();
  term::Input& input = term.Input();
  term::HotKeys& hotKeys = term.HotKeys();  // none set up: ALT keys reach the reader
  term::StatusLine& status = term.Status();
  CallerScreen caller;

 private:
  size_t fed_ = 0;
};

}  // namespace kiv::test
