#pragma once
// A whole visit in-process: a host world made by the host stand-in, the bar's
// shipped files in a bin folder beside it, the full kit on a test platform
// (manual clock, scripted keys, scripted draws) and the bar on top.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "HostSim.h"
#include "visit/Visit.h"
#include "compose/FullKit.h"
#include "platform/ExitChain.h"
#include "bar/BarRecords.h"
#include "support/RecordingLine.h"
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
  explicit BarWorld(int player = 1, int players = 5, int bbsMinutes = 60)
      : host(MakeHostWorld(dir.Path(), players, bbsMinutes, player)),
        tp(host),
        full(tp.Get(), {"1", "/L"}),
        visit(full.Kit()),
        bar(visit.Bar()) {
    bar.SetProgramDir(dir.Path() + "/bin/");
  }
  kiv::Kit& Kit() { return full.Kit(); }

  // Runs f as the program would: a halt runs the exit chain (the orderly end).
  int Run(const std::function<void()>& f) {
    int code = -1;
    try {
      f();
    } catch (const platform::ProgramEnd& e) {
      code = e.code;
    }
    return Kit().pf.exits.Run(code < 0 ? 0 : code);
  }
  // Start-up only: the bar screen drawn, the orderly end installed.
  void Start() { bar.StartUp(); }
  int Visit() {
    return Run([this] { bar.Run(); });
  }
  void Keys(std::string_view keys) { tp.keyboard.PushText(keys); }
  std::string Row(int r) { return RowTrimmed(tp.screen, r); }
  // The 47 columns of the paged message line, trailing blanks cut.
  std::string MessageLine() {
    std::string t = RowText(tp.screen, 22).substr(14, 47);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  std::string Screen() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += RowText(tp.screen, r) + "\n";
    return all;
  }
  host::PlayerRecord Stored() { return hostsim::ReadPlayer(host, bar.PlayerNumber() ? bar.PlayerNumber() : 1); }
  // The draws the visit is to make next, in order; any other draw fails the
  // test. Before a script is given draws are free (the floor's build).
  void Draws(const std::vector<Draw>& draws) { tp.random.Script(draws); }

  // The caller on a line of the test's (after Start: the world starts local).
  void CallerOn(RecordingLine& line) {
    Kit().output.SetLine(&line);
    Kit().output.SetLocalMode(false);
  }
  // Every text the message line showed while a key was awaited, in order.
  void RecordMessages() {
    tp.keyboard.SetPump([this] {
      std::string now = Row(22);
      if (messages.empty() || messages.back() != now) messages.push_back(now);
    });
  }
  bool Showed(std::string_view text) const {
    for (const auto& m : messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

  std::string Bin(const std::string& name) const { return dir.Path() + "/bin/" + name; }
  void PutBin(const std::string& name, const std::string& bytes) const {
    std::ofstream(Bin(name), std::ios::binary) << bytes;
  }
  void PutHost(const std::string& name, const std::string& bytes) const {
    std::ofstream(host + "/" + name, std::ios::binary) << bytes;
  }
  // Player n's day as kivplay.dat holds it.
  bar::BarPlayerRecord SavedDay(int n) const {
    std::ifstream in(Bin("kivplay.dat"), std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() != bar::kPlayerFileSize) {
      ADD_FAILURE() << "kivplay.dat holds " << b.size() << " bytes";
      return {};
    }
    std::array<uint8_t, bar::kPlayerFileSize> bytes{};
    std::copy(b.begin(), b.end(), bytes.begin());
    return bar::DecodePlayers(bytes)[n];
  }

  TempFolder dir;
  std::string host;
  TestPlatform tp;
  compose::FullKit full;
  visit::Visit visit;
  bar::Bar& bar;
  std::vector<std::string> messages;
};

}  // namespace kiv::test
