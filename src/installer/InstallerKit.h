#pragma once
// The installer's machine and kit, wired in one place: the sysop's terminal
// (no caller, no line), the files, clock, speaker and random generator, and
// the kit modules its screens use (the ANSI interpreter, the local writer,
// the local keyboard, the editors, the shared file access).
#include <memory>

#include "door/Editors.h"
#include "files/SharedFiles.h"
#include "installer/SysopScreen.h"
#include "platform/Platform.h"
#include "term/Terminal.h"

namespace kiv::installer {

class InstallerKit {
 public:
  // The real machine on the program's own terminal.
  InstallerKit();
  // A test's platform.
  explicit InstallerKit(platform::Platform pf);
  ~InstallerKit();
  InstallerKit(const InstallerKit&) = delete;
  InstallerKit& operator=(const InstallerKit&) = delete;

  // False when standard input and output are no terminal to show it on.
  bool OnTerminal() const;
  // Shows the screen as it stands (the last words before the end).
  void Present() { pf_.console.Present(); }
  SysopScreen& Screen() { return screen_; }
  files::SharedFiles& Shared() { return shared_; }
  platform::DosFiles& Files() { return pf_.files; }
  platform::ExitChain& Exits() { return pf_.exits; }

 private:
  struct Machine;
  InstallerKit(std::unique_ptr<Machine> machine, const platform::Platform* pf);

  std::unique_ptr<Machine> machine_;  // empty on a test's platform
  platform::Platform pf_;
  term::Terminal term_;
  door::Editors editors_;
  files::SharedFiles shared_;
  SysopScreen screen_;
};

}  // namespace kiv::installer
