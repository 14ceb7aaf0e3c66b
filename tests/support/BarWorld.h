#pragma once
// A whole visit in-process: a host world made by the host stand-in, the bar's
// shipped files in a bin folder beside it, the full kit on a test platform
// (manual clock, scripted keys, seeded random) and the bar on top.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HostSim.h"
#include "bar/Bar.h"
#include "door/full/FullKit.h"
#include "platform/ExitChain.h"
#include "support/ScreenHelpers.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"

namespace kiv::test {

inline std::string MakeHostWorld(const std::string& root, int players, int minutes, int player) {
  std::string host = root + "/host";
  hostsim::WorldOptions o;
  o.players = players;
  hostsim::MakeWorld(host, o);
  hostsim::HandOff h;
  h.player = player;
  h.minutesLeft = minutes;
  hostsim::WriteHandOff(host, 1, h);
  hostsim::InstallBarFiles(KIV_SOURCE_DIR "/data", root + "/bin");
  return host;
}

struct BarWorld {
  explicit BarWorld(int player = 1, int players = 5)
      : host(MakeHostWorld(dir.Path(), players, 60, player)),
        tp(host),
        full(tp.Get(), {"1", "/L"}),
        bar(full.kit()) {
    bar.data.setProgramDir(dir.Path() + "/bin/");
  }
  Kit& kit() { return full.kit(); }

  // Runs f as the program would: a halt runs the exit chain (the orderly end).
  int Run(const std::function<void()>& f) {
    int code = -1;
    try {
      f();
    } catch (const platform::ProgramEnd& e) {
      code = e.code;
    }
    return kit().pf.exits.Run(code < 0 ? 0 : code);
  }
  // Start-up only: the bar screen drawn, the orderly end installed.
  void Start() { bar.StartUp(); }
  int Visit() {
    return Run([this] { bar.Run(); });
  }
  void Keys(std::string_view keys) { tp.keyboard.PushText(keys); }
  std::string Row(int r) { return RowTrimmed(tp.screen, r); }
  std::string Screen() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += RowText(tp.screen, r) + "\n";
    return all;
  }
  host::PlayerRecord Stored() { return hostsim::ReadPlayer(host, bar.playerNumber ? bar.playerNumber : 1); }
  // Seeds the generator so that its next draw of n is `value` (found by trying).
  void NextDraw(int n, int value) {
    for (uint32_t seed = 1; seed < 100000; ++seed) {
      platform::Random probe(seed);
      if (probe.Next(n) == value) {
        tp.random.Seed(seed);
        return;
      }
    }
    FAIL() << "no seed draws " << value << " of " << n;
  }

  TempFolder dir;
  std::string host;
  TestPlatform tp;
  door::FullKit full;
  bar::Bar bar;
};

}  // namespace kiv::test
