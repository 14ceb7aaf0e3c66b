// The built kiv with a remote caller at the Trader's desk: his prompt and a
// look-up's answer on the caller's screen are what the sysop sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "HostSim.h"
#include "bar/BarRecords.h"
#include "bar/Cast.h"
#include "e2e/FloorWalk.h"
#include "e2e/KivProcess.h"
#include "e2e/OwnBar.h"
#include "e2e/TwoScreens.h"
#include "support/TempFolder.h"

using namespace kiv::test;

namespace {

constexpr int kPlayer = 1;  // of the Alliance: the Trader deals with him
constexpr int kLooked = 2;
constexpr int32_t kMoney = 500000;

// A world, and a kiv of its own whose kivplay.dat has today's day for the
// caller with no floor events left, so that a declined talk prompt only
// brings a line of chatter.
struct DeskWorld {
  DeskWorld() {
    const std::string host = folder.Path();
    kiv::hostsim::MakeWorld(host);
    kiv::host::PlayerRecord me = kiv::hostsim::ReadPlayer(host, kPlayer);
    me.organization = 1;
    me.money = kMoney;
    kiv::hostsim::WritePlayer(host, kPlayer, me);
    kiv::host::PlayerRecord him = kiv::hostsim::ReadPlayer(host, kLooked);
    him.name = "`!Zed`@Quorn";
    kiv::hostsim::WritePlayer(host, kLooked, him);
    folder.Put("NODE1.DAT", "BBSTYPE LOCAL\r\n");
    folder.Put("INFO.1", HandOffText(kPlayer, 1, 38400, 60, 3));
    own.PutQuietDay(kPlayer, host);
  }
  TempFolder folder;
  OwnBar own;
};

// The regulars' glyphs on the floor.
bool Regular(uint8_t ch, const PcColour&) { return ch == 235 || ch == 229 || ch == 233 || ch == 236 || ch == 224; }

// Sends keys and waits for the caller's message line to show `text`.
bool SendAndSee(KivProcess& kiv, TwoScreens& s, const std::string& keys, const std::string& text) {
  kiv.SendCaller(keys);
  return s.CallerShows(22, text);
}

TEST(KivTraderDeskTwoScreens, ThePromptAndALookUpAnswerMatchTheSysops) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  DeskWorld world;
  KivProcess kiv = KivProcess::OnPty(world.folder.Path(), {"1", "--console=" + console.Path()},
                                     {"TERM=xterm-256color"}, world.own.Program());
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master());
  ASSERT_TRUE(screens.CallerShows(22, "Welcome to the Kiv!")) << kiv.Errors();
  ASSERT_EQ(screens.Settle(), "") << "the bar screen";

  // The seats are drawn anew each visit and five regulars look alike: try
  // each in turn until the talk prompt names the Trader.
  std::set<std::pair<int, int>> tried;
  int col = 67, row = 20;
  for (;;) {
    ASSERT_LT(tried.size(), 9u) << "nine tables and no Trader";
    const Walk w = WalkTo(screens.caller, col, row, Regular, tried);
    ASSERT_FALSE(w.keys.empty()) << "the Trader cannot be reached";
    tried.insert({w.col, w.row});
    col = w.standCol;
    row = w.standRow;
    ASSERT_TRUE(SendAndSee(kiv, screens, w.keys, "Talk to ")) << w.keys << "\n" << screens.caller.RowText(22);
    ASSERT_EQ(screens.Settle(), "");
    if (screens.caller.RowText(22).find("Talk to the Trader?") != std::string::npos) break;
    // Declined: with the day's floor events used up, one line of chatter.
    kiv.SendCaller("N");
    screens.Settle();
  }

  ASSERT_TRUE(SendAndSee(kiv, screens, "Y", "Whaddya want?"));
  EXPECT_EQ(screens.Settle(), "") << "at the desk's prompt";
  ASSERT_TRUE(SendAndSee(kiv, screens, "where's a player\r", "Who?"));
  ASSERT_TRUE(SendAndSee(kiv, screens, "zed\r", "charge?"));
  ASSERT_TRUE(SendAndSee(kiv, screens, "Y", "Check out "));
  EXPECT_EQ(screens.Settle(), "") << "at the look-up's answer";

  // One of the world's planets, true or not.
  const std::string line = screens.caller.RowText(22);
  const std::vector<std::string> planets = kiv::hostsim::PlanetNames(world.folder.Path());
  EXPECT_TRUE(std::any_of(planets.begin(), planets.end(), [&](const std::string& p) {
    return line.find("Check out " + p + "...") != std::string::npos;
  })) << line;

  kiv.CloseMaster();  // the caller hangs up on the answer's page
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  EXPECT_EQ(kiv::hostsim::ReadPlayer(world.folder.Path(), kPlayer).money, kMoney - 100000)
      << "the fee, written back at the end";
}

}  // namespace
