// The built host stand-in as a sysop uses it: its usage, a folder without a
// world, and kiv's own options handed on, its report kept off the caller's
// screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "HostSim.h"
#include "support/CallerScreen.h"
#include "e2e/KivProcess.h"
#include "e2e/OwnBar.h"
#include "support/TempFolder.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;
constexpr int kPatienceMs = 20000;

KivProcess Hostsim(const std::string& folder, const std::vector<std::string>& args) {
  return KivProcess::OnPty(folder, args, {}, "hostsim");
}

TEST(HostsimCommandLine, HelpAndAFolderWithoutAWorld) {
  TempFolder folder;
  OwnBar own;
  {
    KivProcess h = Hostsim(folder.Path(), {"--help"});
    std::string out;
    EXPECT_EQ(h.Wait(kPatienceMs, nullptr, &out), 0);
    EXPECT_NE(out.find("usage: hostsim COMMAND --world DIR"), std::string::npos) << out;
    EXPECT_NE(out.find("--line=LINE"), std::string::npos) << out;
  }
  for (const char* cmd : {"show", "run", "day"}) {
    SCOPED_TRACE(cmd);
    KivProcess h = Hostsim(folder.Path(), {cmd, "--world", folder.Path(), "--bin", own.bin.Path()});
    EXPECT_EQ(h.Wait(kPatienceMs), 2);
    EXPECT_NE(h.Errors().find("no world here: make one with `hostsim make --world " + folder.Path() + "`"),
              std::string::npos)
        << h.Errors();
  }
}

TEST(HostsimRun, KivsOptionsAreHandedOnAndTheReportStaysOffTheCallersScreen) {
  TempFolder world;
  hostsim::MakeWorld(world.Path(), {3, 5, 1, 1});
  OwnBar own;
  {
    // A remote caller on our own terminal: the report goes to standard error.
    KivProcess h = Hostsim(world.Path(), {"run", "--world", world.Path(), "--bin", own.bin.Path(), "--node", "2"});
    std::string caller = h.ReadCaller(kPatienceMs, "\x01");
    ASSERT_NE(caller.find("\x01"), std::string::npos) << "the bar screen with the player's face";
    h.SendCaller("Q");
    std::string rest;
    EXPECT_EQ(h.Wait(kPatienceMs, nullptr, &rest), 0);
    EXPECT_EQ((caller + rest).find("kiv ended with exit code"), std::string::npos);
    EXPECT_NE(h.Errors(kPatienceMs, "exit code 0.").find("kiv ended with exit code 0."), std::string::npos)
        << h.Errors();
  }
  {
    // A --line for kiv reaches it as written: a malformed one ends it with 2.
    KivProcess h = Hostsim(world.Path(), {"run", "--world", world.Path(), "--bin", own.bin.Path(), "--node", "2",
                                          "--line=fd:x"});
    std::string out;
    EXPECT_EQ(h.Wait(kPatienceMs, nullptr, &out), 2);
    EXPECT_NE(h.Errors().find("the line must be stdio, fd:N or dev:PATH"), std::string::npos) << h.Errors();
    EXPECT_NE(out.find("kiv ended with exit code 2."), std::string::npos) << out;
  }
}

TEST(HostsimMake, AFolderHoldingAWorldIsLeftAloneWithoutForce) {
  TempFolder world;
  hostsim::MakeWorld(world.Path(), {3, 5, 1, 1});
  hostsim::AdvanceDay(world.Path());  // a world in play: day 2
  {
    KivProcess h = Hostsim(world.Path(), {"make", "--world", world.Path()});
    EXPECT_EQ(h.Wait(kPatienceMs), 2);
    EXPECT_NE(h.Errors().find(world.Path() + " holds a world already (TRADER.DAT, GAME.DAT, PLANETS.DAT, SHIP.DAT, "
                                             "time.dat): --force makes a new one over it"),
              std::string::npos)
        << h.Errors();
    EXPECT_EQ(hostsim::ReadDay(world.Path()), 2);
  }
  KivProcess h = Hostsim(world.Path(), {"make", "--world", world.Path(), "--force"});
  EXPECT_EQ(h.Wait(kPatienceMs), 0) << h.Errors();
  EXPECT_EQ(hostsim::ReadDay(world.Path()), 1);
}

// make play's script, twice in one folder: the second is told the demo is
// in use and the first plays on, its days kept in the demo's bar folder.
TEST(HostsimPlay, ASecondDemoAtOnceIsToldTheDemoIsInUse) {
  TempFolder here;
  const std::vector<std::string> play = {KIV_SOURCE_DIR "/scripts/play.sh", KIV_BIN_DIR};
  KivProcess first = KivProcess::OnPty(here.Path(), play, {"TERM=xterm-256color"}, "/bin/sh");
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ::ioctl(first.Master(), TIOCSWINSZ, &ws);
  CallerScreen sysop(CallerScreen::Bytes::Utf8);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (sysop.RowText(22).find("Welcome to the Kiv!") == std::string::npos && std::chrono::steady_clock::now() < end)
    sysop.Feed(first.ReadCaller(50));
  ASSERT_NE(sysop.RowText(22).find("Welcome to the Kiv!"), std::string::npos) << first.Errors();
  {
    KivProcess second = KivProcess::OnPty(here.Path(), play, {}, "/bin/sh");
    EXPECT_EQ(second.Wait(kPatienceMs), 1);
    EXPECT_NE(second.Errors().find("The demo is in use: another make play or make serve is running on " +
                                   here.Path() + "/demo."),
              std::string::npos)
        << second.Errors();
  }
  first.SendCaller("Q");
  EXPECT_EQ(first.Wait(kPatienceMs), 0) << first.Errors();
  EXPECT_TRUE(fs::exists(here.File("demo/bar/kivplay.dat")));
  EXPECT_FALSE(fs::exists(here.File("demo/bar/kiv"))) << "the demo plays the build's own kiv";
}

// make serve's script: the demo world on a port, its own nodes, and the
// demo held while it runs.
TEST(HostsimPlay, MakeServeServesTheDemoAndHoldsIt) {
  TempFolder here;
  KivProcess serve =
      KivProcess::OnPty(here.Path(), {KIV_SOURCE_DIR "/scripts/serve.sh", KIV_BIN_DIR, "0", "2"}, {}, "/bin/sh");
  const std::string log = serve.ReadCaller(kPatienceMs, "nodes 1-2");
  ASSERT_NE(log.find("hostsim: serving " + here.Path() + "/demo on 127.0.0.1:"), std::string::npos)
      << log << serve.Errors();
  EXPECT_TRUE(hostsim::WorldExists(here.File("demo")));
  KivProcess play = KivProcess::OnPty(here.Path(), {KIV_SOURCE_DIR "/scripts/play.sh", KIV_BIN_DIR}, {}, "/bin/sh");
  EXPECT_EQ(play.Wait(kPatienceMs), 1);
  EXPECT_NE(play.Errors().find("The demo is in use"), std::string::npos) << play.Errors();
  ::kill(serve.Pid(), SIGTERM);
  EXPECT_EQ(serve.Wait(kPatienceMs), 0) << serve.Errors();
}

}  // namespace
}  // namespace kiv::test
