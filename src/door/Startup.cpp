/*
 * Takes the program from a bare command line to a caller's line that is open and ready for output.
 * KitStartup runs the steps in a fixed order on the shared NodeSettings: the command line and the
 * node file fill it, the hand-off file adds to it or replaces values, and only then do OpenLine
 * and ReadyOutput act on it. Until ReadyOutput the output stays in local mode. Setup faults end
 * the program through NodeSetupError, platform::RunError or platform::Halt.
 */
#include "door/Startup.h"

#include "door/CommandLine.h"
#include "door/HandOff.h"
#include "door/NodeFile.h"
#include "door/WindowCheck.h"
#include "platform/ExitChain.h"
#include "term/Ansi.h"
#include "term/HotKeys.h"
#include "term/Input.h"
#include "term/Output.h"
#include "term/StatusLine.h"
#include "util/Text.h"
#include "util/Timing.h"

namespace kiv::door {

namespace {

constexpr size_t kNameLength = 30;

std::string UpperCut(const std::string& s) { return util::UpperCase(s).substr(0, kNameLength); }

}  // namespace

term::StatusFacts StatusFactsOf(const NodeSettings& node) {
  return {node.userFirstName + " " + node.userLastName, node.nodeNumber, node.statusForeground};
}

void Startup::KitStartup() {
  ResetTerminalState();
  hotKeys_.SetUpHotKeys();
  ClearLocalScreen();
  // Back to the defaults, so nothing set earlier survives; the command line has to be applied
  // after this.
  node_ = NodeSettings{};
  ReadConfiguration();
  if (!node_.noOpen) node_.portTable = kStandardPorts;
  ClearLocalScreen();
  if (node_.localColour) {
    pf_.screen.SetForeground(7);
    pf_.screen.SetBackground(1);
  }
  input_.SetStartTime(pf_.clock.Now());
  ReadHandOff();
  // Waits for ReadHandOff, which can still turn local mode on.
  if (screenKnown_) screenKnown_(node_);
  OpenLine();
  // DESQview, Windows and OS/2 are never found here: the platform's idle
  // wait gives the processor back on every empty input poll instead.
  ReadyOutput();
  // Comes last: it may write to the caller and wait for a key, so the line must be open and the
  // output ready.
  CheckCallerWindow(output_, input_);
}

void Startup::ResetTerminalState() {
  ansi_.AnsiReset();
  term::Output& out = output_;
  out.SetColourReady(false);
  out.SetLocalAnsi(false);
  out.SetLocalMode(true);  // nothing reaches a line before it is open
  out.SetLineCount(1);
  out.SetScreenPause(false);
  input_.Reset();
  input_.SetStatusOn(false);
  status_.Reset();
  pf_.screen.SetWindow(1, 1, 80, 25);
}

void Startup::ClearLocalScreen() {
  pf_.screen.SetWindow(1, 1, 80, 24);
  pf_.screen.ClearWindow();
}

void Startup::ReadConfiguration() {
  NodeSettings& node = node_;
  // Comes first because it gives the node number that names the file. What it writes into node can
  // be overwritten by the file; what it returns in cl is applied further down and wins.
  const CommandLine cl = ApplyCommandLine(args_, node);
  // Node 0 reads no file and keeps the defaults and the command line's settings.
  if (node.nodeNumber != 0) {
    const std::string name = NodeFileName(node.nodeNumber);
    std::vector<std::string> lines;
    if (ReadTextLines(pf_.files, name, lines) != 0)
      NodeSetupError("Configuration file, " + name + ", is missing!");
    if (auto error = ApplyNodeFile(lines, node)) NodeSetupError(*error);
  }
  if (cl.localRequested) node.localMode = true;
  // The Linux options name this run's wiring, so they win over the file.
  if (cl.line) node.callerAttach = *cl.line;
  if (cl.console) node.localTerminal = *cl.console;
  if (cl.barDir) node.barDir = *cl.barDir;
  if (cl.charset) {
    if (auto charset = ParseCharset(*cl.charset)) node.callerCharset = *charset;
  }
}

void Startup::ReadHandOff() {
  NodeSettings& node = node_;
  term::Output& out = output_;
  node.baudRate = 0;
  std::vector<std::string> lines;
  // Any error, not only an absent file, counts as a start outside the host game.
  if (ReadTextLines(pf_.files, HandOffFileName(node.nodeNumber), lines) != 0) {
    out.LocalWriteLine("`r0`c`9  This is a `!QORV IGM`9.  (In Game Module)  To use this, it must be");
    out.LocalWriteLine("  invoked inside of `!QORV`9.  Consult the docs for more info.");
    out.LocalWriteLine("");
    platform::Halt(0);
  }
  HandOff h;
  if (int error = ParseHandOff(lines, h); error != 0)
    platform::RunError(error, [&](const std::string& s) { out.LocalWriteLine(s); });
  node.playerNumber = h.playerNumber;
  node.comPort = h.comPort;
  // Port 0 forces local mode, but another port does not undo a local mode asked for on the command
  // line.
  if (h.comPort == 0) node.localMode = true;
  node.baudRate = h.baudRate;
  node.timeLimit = h.timeLimit;
  node.graphicsMode = h.graphicsMode;
  out.SetColourReady(node.graphicsMode >= 2);
}

void Startup::OpenLine() {
  const NodeSettings& node = node_;
  // Stands ahead of the local return, so the table is handed over in local mode too; NORESET holds
  // it back.
  if (!node.noReset) opener_.SetPortTable(node.portTable);
  if (node.localMode) return;
  const bool ready = opener_.OpenCallerLine(node);
  // The message is only a warning: after a pause of two seconds the start-up goes on.
  if (node.useFossil && !ready) {
    output_.LocalWriteLine("");
    output_.LocalWriteLine("Fossil was not initialized properly! You should change to INTERNAL");
    output_.LocalWriteLine("communications routines, pal.");
    Pause(200);
  }
}

void Startup::ReadyOutput() {
  NodeSettings& node = node_;
  term::Output& out = output_;
  // For a remote caller this ends the local-only output set by ResetTerminalState, so it has to
  // come after OpenLine.
  out.SetLocalMode(node.localMode);
  out.SetGraphicsMode(node.graphicsMode);
  out.SetLocalColour(node.localColour);
  out.AssumeColours(out.DefaultForeground(), 1);
  if (node.graphicsMode == 3) {
    out.SetForeground(node.statusForeground);
    out.SetBackground(0);
  }
  out.SetLineCount(1);
  input_.DropHeldKey();
  input_.SetTimeLimit(node.timeLimit);
  node.userFirstName = UpperCut(node.userFirstName);
  node.userLastName = UpperCut(node.userLastName);
  out.SetColourReady(true);
  ansi_.AnsiReset();
  out.SetLocalAnsi(true);
  node.statusOn = true;
  input_.SetStatusOn(true);
}

void Startup::NodeSetupError(std::string_view message) {
  term::Output& out = output_;
  out.LocalWriteLine("  `0ERROR: `%" + std::string(message));
  out.LocalWriteLine("");
  out.LocalWriteLine("  `0(HINT:  `2Use `%QORVCFG.EXE`2's (`0S`2)etup a node option.  You MUST");
  out.LocalWriteLine("  define this node's settings!`0)");
  out.LocalWriteLine("");
  Pause(80);
  platform::Halt(0);
}

void Startup::Pause(int hundredths) {
  // Brings the text just written to the screen before the wait, so it can be read meanwhile.
  pf_.console.Present();
  util::Wait(pf_.clock, hundredths);
}

}  // namespace kiv::door
