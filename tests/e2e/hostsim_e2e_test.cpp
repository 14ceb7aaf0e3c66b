// The built host stand-in as a sysop uses it: its usage, a folder without a
// world, and kiv's own options handed on, its report kept off the caller's
// screen.
#include <gtest/gtest.h>

#include "HostSim.h"
#include "e2e/KivProcess.h"
#include "e2e/OwnBar.h"
#include "support/TempFolder.h"

namespace kiv::test {
namespace {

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

}  // namespace
}  // namespace kiv::test
