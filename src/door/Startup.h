#pragma once
// The kit start-up: command line, the node file NODE<n>.DAT and the host
// game's hand-off file INFO.<n> fill the node settings; then the caller's
// line is opened and the output is left ready. Every message it writes is for
// the sysop's screen only.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "door/NodeSettings.h"
#include "platform/Platform.h"
#include "term/StatusLine.h"

namespace kiv::term {
class Ansi;
class HotKeys;
class Input;
class Output;
}  // namespace kiv::term

namespace kiv::door {

// What the start-up asks of the serial layer; the full kit connects it to the
// real one, tests to a recorder.
class LineOpener {
 public:
  virtual ~LineOpener() = default;
  // Hands the port table to the internal driver.
  virtual void SetPortTable(const std::array<PortEntry, 4>& table) = 0;
  // Opens the caller's line for the settings (driver, port, speed) and points
  // the output at it. False when the FOSSIL driver did not initialise.
  virtual bool OpenCallerLine(const NodeSettings& node) = 0;
};

// What the sysop's status line shows of the settings.
term::StatusFacts StatusFactsOf(const NodeSettings& node);

class Startup {
 public:
  Startup(const platform::Platform& pf, NodeSettings& node, term::Ansi& ansi, term::Output& output,
          term::Input& input, term::HotKeys& hotKeys, term::StatusLine& status, LineOpener& opener)
      : pf_(pf), node_(node), ansi_(ansi), output_(output), input_(input), hotKeys_(hotKeys), status_(status),
        opener_(opener) {}

  void SetCommandLine(std::vector<std::string> args) { args_ = std::move(args); }
  // Runs once the settings say where the sysop's screen is (local mode, a
  // named terminal or none), before anything is shown there or sent.
  void OnScreenKnown(std::function<void(const NodeSettings&)> f) { screenKnown_ = std::move(f); }

  // Fills the node settings; ends the program (exit code 0) on a missing or bad
  // configuration or a missing hand-off file.
  void KitStartup();

  // The message, the setup hint, a short pause and the end (exit code 0).
  [[noreturn]] void NodeSetupError(std::string_view message);

 private:
  void ResetTerminalState();
  void ClearLocalScreen();
  void ReadConfiguration();
  void ReadHandOff();
  void OpenLine();
  void ReadyOutput();
  void Pause(int hundredths);

  platform::Platform pf_;
  NodeSettings& node_;
  term::Ansi& ansi_;
  term::Output& output_;
  term::Input& input_;
  term::HotKeys& hotKeys_;
  term::StatusLine& status_;
  std::vector<std::string> args_;
  LineOpener& opener_;
  std::function<void(const NodeSettings&)> screenKnown_;
};

}  // namespace kiv::door
