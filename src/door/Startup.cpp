#include "door/Startup.h"

#include "door/CommandLine.h"
#include "door/HandOff.h"
#include "door/NodeFile.h"
#include "platform/ExitChain.h"
#include "term/Ansi.h"
#include "term/HotKeys.h"
#include "term/Input.h"
#include "term/Kit.h"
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
  return {node.UserFirstName + " " + node.UserLastName, node.NodeNumber, node.StatusForeground};
}

void Startup::KitStartup() {
  ResetTerminalState();
  if (kit_.hotKeys) kit_.hotKeys->SetUpHotKeys();
  ClearLocalScreen();
  *kit_.node = NodeSettings{};
  ReadConfiguration();
  if (!kit_.node->NoOpen) kit_.node->PortTable = kStandardPorts;
  ClearLocalScreen();
  if (kit_.node->LocalColour) {
    kit_.pf.screen.SetForeground(7);
    kit_.pf.screen.SetBackground(1);
  }
  kit_.input->StartTime = kit_.pf.clock.Now();
  ReadHandOff();
  if (screenKnown_) screenKnown_(*kit_.node);
  OpenLine();
  // DESQview, Windows and OS/2 are never found here: the platform's idle
  // wait gives the processor back on every empty input poll instead.
  ReadyOutput();
}

void Startup::ResetTerminalState() {
  kit_.ansi->AnsiReset();
  term::Output& out = *kit_.output;
  out.ColourReady = false;
  out.LocalAnsi = false;
  out.LocalMode = true;  // nothing reaches a line before it is open
  out.LineCount = 1;
  out.ScreenPause = false;
  kit_.input->Reset();
  kit_.input->StatusOn = false;
  if (kit_.status) kit_.status->Reset();
  kit_.pf.screen.SetWindow(1, 1, 80, 25);
}

void Startup::ClearLocalScreen() {
  kit_.pf.screen.SetWindow(1, 1, 80, 24);
  kit_.pf.screen.ClearWindow();
}

void Startup::ReadConfiguration() {
  NodeSettings& node = *kit_.node;
  const CommandLine cl = ApplyCommandLine(args_, node);
  if (node.NodeNumber != 0) {
    const std::string name = NodeFileName(node.NodeNumber);
    std::vector<std::string> lines;
    if (ReadTextLines(kit_.pf.files, name, lines) != 0)
      NodeSetupError("Configuration file, " + name + ", is missing!");
    if (auto error = ApplyNodeFile(lines, node)) NodeSetupError(*error);
  }
  if (cl.localRequested) node.LocalMode = true;
  // The Linux options name this run's wiring, so they win over the file.
  if (cl.line) node.callerAttach = *cl.line;
  if (cl.console) node.localTerminal = *cl.console;
  if (cl.charset) {
    if (auto charset = ParseCharset(*cl.charset)) node.callerCharset = *charset;
  }
}

void Startup::ReadHandOff() {
  NodeSettings& node = *kit_.node;
  term::Output& out = *kit_.output;
  node.BaudRate = 0;
  std::vector<std::string> lines;
  if (ReadTextLines(kit_.pf.files, HandOffFileName(node.NodeNumber), lines) != 0) {
    out.LocalWriteLine("`r0`c`9  This is a `!QORV IGM`9.  (In Game Module)  To use this, it must be");
    out.LocalWriteLine("  invoked inside of `!QORV`9.  Consult the docs for more info.");
    out.LocalWriteLine("");
    platform::Halt(0);
  }
  HandOff h;
  if (int error = ParseHandOff(lines, h); error != 0)
    platform::RunError(error, [&](const std::string& s) { out.LocalWriteLine(s); });
  node.playerNumber = h.playerNumber;
  node.ComPort = h.comPort;
  if (h.comPort == 0) node.LocalMode = true;
  node.BaudRate = h.baudRate;
  node.TimeLimit = h.timeLimit;
  node.GraphicsMode = h.graphicsMode;
  out.ColourReady = node.GraphicsMode >= 2;
}

void Startup::OpenLine() {
  const NodeSettings& node = *kit_.node;
  if (!node.NoReset && opener_) opener_->SetPortTable(node.PortTable);
  if (node.LocalMode || !opener_) return;
  const bool ready = opener_->OpenCallerLine(node);
  if (node.UseFossil && !ready) {
    kit_.output->LocalWriteLine("");
    kit_.output->LocalWriteLine("Fossil was not initialized properly! You should change to INTERNAL");
    kit_.output->LocalWriteLine("communications routines, pal.");
    Pause(200);
  }
}

void Startup::ReadyOutput() {
  NodeSettings& node = *kit_.node;
  term::Output& out = *kit_.output;
  out.LocalMode = node.LocalMode;
  out.GraphicsMode = node.GraphicsMode;
  out.LocalColour = node.LocalColour;
  out.CurrentForeground = out.DefaultForeground;
  out.CurrentBackground = 1;
  if (node.GraphicsMode == 3) {
    out.SetForeground(node.StatusForeground);
    out.SetBackground(0);
  }
  out.LineCount = 1;
  kit_.input->HeldKey = 0;
  kit_.input->TimeLimit = node.TimeLimit;
  node.UserFirstName = UpperCut(node.UserFirstName);
  node.UserLastName = UpperCut(node.UserLastName);
  out.ColourReady = true;
  kit_.ansi->AnsiReset();
  out.LocalAnsi = true;
  node.StatusOn = true;
  kit_.input->StatusOn = true;
}

void Startup::NodeSetupError(std::string_view message) {
  term::Output& out = *kit_.output;
  out.LocalWriteLine("  `0ERROR: `%" + std::string(message));
  out.LocalWriteLine("");
  out.LocalWriteLine("  `0(HINT:  `2Use `%QORVCFG.EXE`2's (`0S`2)etup a node option.  You MUST");
  out.LocalWriteLine("  define this node's settings!`0)");
  out.LocalWriteLine("");
  Pause(80);
  platform::Halt(0);
}

void Startup::Pause(int hundredths) {
  kit_.pf.console.Present();
  util::Wait(kit_.pf.clock, hundredths);
}

}  // namespace kiv::door
