#pragma once
// The sysop's screen for a whole run of the door. It shows nothing until the
// start-up knows where the sysop is: the program's own terminal in local play,
// a named terminal device while the caller is remote, or nowhere. While it
// shows nothing, every local-only line goes to standard error instead, so the
// BBS's log (or a sysop trying the door by hand) still sees it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ConsoleHost.h"

namespace kiv::platform {

class SysopConsole final : public ConsoleHost {
 public:
  SysopConsole(TextScreen& screen, Keyboard& keys, InputSignal* wake);
  ~SysopConsole() override;
  SysopConsole(const SysopConsole&) = delete;
  SysopConsole& operator=(const SysopConsole&) = delete;

  // Local play: the program's own terminal (its standard input and output,
  // or /dev/tty for the screen when only the output goes to a pipe); false
  // when there is none that can be used.
  bool UseOwnTerminal();
  // A terminal device for the sysop; false (and still headless) when it
  // cannot be opened as one.
  bool UseDevice(const std::string& path);

  void Present() override;
  void Pump() override;
  bool Headless() const override { return !shown_; }
  void Bell() override;
  void LogLine(std::string_view line) override;
  void KeepForEnd(std::string_view line) override;
  bool Gone() const override { return inner_ && inner_->Gone(); }

 private:
  void Show(int inFd, int outFd);

  TextScreen& screen_;
  Keyboard& keys_;
  InputSignal* wake_;
  std::unique_ptr<ConsoleHost> inner_;
  std::vector<std::string> kept_;  // for standard error once the terminal is given back
  bool shown_ = false;
  int deviceFd_ = -1;
};

}  // namespace kiv::platform
