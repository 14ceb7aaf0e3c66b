// The host stand-in runs the bar's IGM line as the host game does: the
// " *" at the line's end stands for the node the caller is on.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <filesystem>
#include <string>

#include "HostSim.h"
#include "e2e/KivProcess.h"
#include "e2e/OwnBar.h"
#include "e2e/TwoScreens.h"
#include "support/CallerScreen.h"
#include "support/TempFolder.h"

using namespace kiv::test;
namespace fs = std::filesystem;

namespace {

constexpr int kPlanet = 4;
constexpr int kCaller = 3;  // on node 2
constexpr int kOther = 5;   // the hand-off left on node 1

TEST(HostsimIgm, TheStarStandsForTheCallersNode) {
  TempFolder world;
  kiv::hostsim::MakeWorld(world.Path());
  OwnBar own;
  fs::create_directories(world.File("MAIL"));
  world.Put("MAIL/IGM" + std::to_string(kPlanet) + ".DAT", "`#T`9he `#K`9iv|" + own.Program() + " *\r\n");
  // Node 1 holds another caller's hand-off: a bar started for node 1 would
  // take his record, not ours.
  world.Put("INFO.1", HandOffText(kOther, 0, 0, 60, 3));

  KivProcess host = KivProcess::OnPty(world.Path(),
                                      {"igm", "--world", world.Path(), "--planet", std::to_string(kPlanet), "--player",
                                       std::to_string(kCaller), "--node", "2", "--local"},
                                      {"TERM=xterm-256color"}, "hostsim");
  ASSERT_TRUE(host.Started());
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ::ioctl(host.Master(), TIOCSWINSZ, &ws);
  CallerScreen screen(CallerScreen::Bytes::Utf8);
  std::string seen;
  const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (screen.RowText(22).find("Welcome to the Kiv!") == std::string::npos && MsLeft(end) > 0) {
    const std::string got = host.ReadCaller(50);
    seen += got;
    screen.Feed(got);
  }
  ASSERT_NE(screen.RowText(22).find("Welcome to the Kiv!"), std::string::npos) << seen << host.Errors();
  host.SendCaller("q");
  std::string rest;
  EXPECT_EQ(host.Wait(kPatienceMs, nullptr, &rest), 0) << host.Errors();
  seen += rest;
  EXPECT_NE(seen.find("Running " + own.Program() + " *"), std::string::npos) << seen;
  EXPECT_NE(seen.find("The Kiv ended with exit code 0."), std::string::npos) << seen;

  EXPECT_TRUE(fs::exists(world.File("INFO.2"))) << "the hand-off for node 2";
  EXPECT_TRUE(fs::exists(world.File("NODE2.DAT")));
  EXPECT_EQ(own.Day(kCaller).dayStamp, kiv::hostsim::ReadDay(world.Path())) << "the caller on node 2 had his visit";
  EXPECT_EQ(own.Day(kOther).dayStamp, 0) << "node 1's caller had none";
}

}  // namespace
