#pragma once
// The terminal layer wired the way the start-up leaves it for a remote
// caller: output to both screens, local text through the ANSI interpreter,
// colour on, the caller on a recording line, the window above the status line.
// The status line shows `node`; the key wait draws it once showStatus is on.
#include "door/NodeSettings.h"
#include "door/Startup.h"
#include "support/CallerScreen.h"
#include "support/RecordingLine.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "term/HotKeys.h"
#include "term/Output.h"
#include "term/StatusLine.h"

namespace kiv::test {

struct TermKit {
  TermKit()
      : ansi(tp.screen),
        output(tp.Get(), ansi, input),
        input(tp.Get(), output, hotKeys, quietStatus),
        hotKeys(tp.Get(), output, input),
        status(tp.Get(), input) {
    output.SetLine(&line);
    status.SetFacts([this] { return door::StatusFactsOf(node); });
    node.GraphicsMode = 3;
    node.LocalMode = false;
    node.TimeLimit = 60;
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
  struct QuietStatus final : term::StatusDisplay {
    explicit QuietStatus(TermKit& k) : kit(k) {}
    void DrawStatusLine() override {
      if (kit.showStatus) kit.status.DrawStatusLine();
    }
    TermKit& kit;
  } quietStatus{*this};

  CallerScreen& Caller() {
    caller.Feed(line.sent.substr(fed_));
    fed_ = line.sent.size();
    return caller;
  }

  platform::TextScreen& Screen() { return tp.screen; }

  TestPlatform tp;
  door::NodeSettings node;
  RecordingLine line;
  term::Ansi ansi;
  term::Output output;
  term::Input input;
  term::HotKeys hotKeys;  // none set up: ALT keys reach the reader
  term::StatusLine status;
  // The key wait draws the status line only once a test turns it on.
  bool showStatus = false;
  CallerScreen caller;

 private:
  size_t fed_ = 0;
};

}  // namespace kiv::test
