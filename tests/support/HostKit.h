#pragma once
// A local-mode kit on a world made by the host stand-in: the output, the
// ANSI interpreter, input, shared file access and the host data, on the test
// platform's clock or one the test gives (`pf`, what the modules were given).
#include <functional>
#include <string>

#include "HostSim.h"
#include "host/HostData.h"
#include "files/SharedFiles.h"
#include "platform/ExitChain.h"
#include "support/ScreenHelpers.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/Terminal.h"

namespace kiv::test {

struct HostKit {
  explicit HostKit(int players, platform::Clock* clock = nullptr)
      : tp(dir.Path()),
        pf(Pf(clock)),
        term(pf),
        shared(pf, output),
        data(pf, output, shared) {
    hostsim::WorldOptions o;
    o.players = players;
    hostsim::MakeWorld(dir.Path(), o);
    output.SetColourReady(true);
    output.SetLocalAnsi(true);
  }
  HostKit(const HostKit&) = delete;
  HostKit& operator=(const HostKit&) = delete;

  // The exit code f ends the program with, or -1 when it returns.
  static int EndCode(const std::function<void()>& f) {
    try {
      f();
    } catch (const platform::ProgramEnd& e) {
      return e.code;
    }
    return -1;
  }
  std::string Screen() const { return ScreenText(tp.screen); }
  bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }

  TempFolder dir;
  TestPlatform tp;
  platform::Platform pf;
  term::Terminal term;
  term::Ansi& ansi = term.Ansi();
  term::Output& output = term.Output();
  term::Input& input = term.Input();
  term::HotKeys& hotKeys = term.HotKeys();
  term::StatusLine& status = term.Status();
  files::SharedFiles shared;
  host::HostData data;

 private:
  platform::Platform Pf(platform::Clock* clock) {
    platform::Platform p = tp.Get();
    if (!clock) return p;
    return platform::Platform{p.screen, p.keyboard, *clock, p.files, p.exits, p.random, p.speaker, p.video, p.console};
  }
};

}  // namespace kiv::test
