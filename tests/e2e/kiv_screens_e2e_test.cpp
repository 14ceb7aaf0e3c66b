// The built kiv's screens as the caller's terminal shows them, cell for
// cell with their colours, held against the fixtures in tests/e2e/screens:
// the bar at entry, the Trader's prompt and his Who? field, the chickens'
// record, the statistics sheet and the help page.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HostSim.h"
#include "bar/BarRecords.h"
#include "bar/Cast.h"
#include "e2e/FloorWalk.h"
#include "e2e/KivProcess.h"
#include "e2e/OwnBar.h"
#include "e2e/TwoScreens.h"
#include "support/CallerScreen.h"
#include "support/ExpectedScreen.h"
#include "support/TempFolder.h"

using namespace kiv::test;

namespace {

constexpr int kPlayer = 1;  // of the Alliance: the Trader deals with him

// A world whose caller's record is known to the last field, and a kiv of
// its own whose kivplay.dat has today's day for him with no floor events
// left, so that walking and a declined talk prompt bring nothing unasked.
struct ScreenWorld {
  ScreenWorld() {
    const std::string host = folder.Path();
    kiv::hostsim::MakeWorld(host);
    kiv::host::PlayerRecord me = kiv::hostsim::ReadPlayer(host, kPlayer);
    me.name = "Zed Quorn";
    me.organization = 1;
    me.money = 1234567;
    me.bank = 89;
    me.experience = 4500;
    me.shieldPower = 12000;
    me.fighters = 250;
    me.shipName = "Kestrel";
    me.shipModel = "Corvette";
    me.reactorUnits = 1000;
    me.scienceOfficer = "Ivo";
    me.hyperJumpPower = 42;
    me.weaponEngineer = "Mara";
    me.tacticalRating = 53;
    me.torpedoBays = 7;
    me.eye = 0;
    me.cargoSpaces = 100;
    me.cargo.fill(0);
    me.cargo[1] = 30;   // Ore, in the hold
    me.cargo[31] = 5;   // Data Cores, in the cabin
    kiv::hostsim::WritePlayer(host, kPlayer, me);
    folder.Put("NODE1.DAT", "BBSTYPE LOCAL\r\n");
    folder.Put("INFO.1", HandOffText(kPlayer, 1, 38400, 60, 3));
    own.PutQuietDay(kPlayer, host);
  }
  TempFolder folder;
  OwnBar own;
};

// The built kiv for the world's caller, and his terminal.
class Visit {
 public:
  explicit Visit(const ScreenWorld& world)
      : kiv_(KivProcess::OnPty(world.folder.Path(), {"1"}, {}, world.own.Program())) {}

  bool Started() const { return kiv_.Started(); }
  void Keys(const std::string& keys) { kiv_.SendCaller(keys); }
  // Reads until `row` holds `text`, then until the line is quiet.
  bool Shows(int row, const std::string& text) {
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (screen.RowText(row).find(text) == std::string::npos) {
      if (MsLeft(end) == 0) return false;
      screen.Feed(kiv_.ReadCaller(50));
    }
    for (std::string got; !(got = kiv_.ReadCaller(kQuietMs)).empty();) screen.Feed(got);
    return true;
  }
  std::string Errors() { return kiv_.Errors(); }
  std::string All() const {
    std::string s;
    for (int r = 1; r <= CallerScreen::kRows; ++r) s += screen.RowTrimmed(r) + "\n";
    return s;
  }
  // The caller hangs up; kiv's exit code.
  std::optional<int> HangUp() {
    kiv_.CloseMaster();
    return kiv_.Wait(kPatienceMs);
  }

  CallerScreen screen;

 private:
  KivProcess kiv_;
};


bool Regular(uint8_t ch, const PcColour&) { return ch == 235 || ch == 229 || ch == 233 || ch == 236 || ch == 224; }

TEST(KivScreens, TheBarAtEntry) {
  ScreenWorld world;
  Visit v(world);
  ASSERT_TRUE(v.Started());
  ASSERT_TRUE(v.Shows(22, "Welcome to the Kiv!")) << v.Errors();
  EXPECT_TRUE(ShowsScreen("bar_entry.screen", v.screen));
  EXPECT_EQ(v.HangUp(), 0);
}

// Walks from the door to each regular in turn until the talk prompt names
// the Trader, then takes his desk.
void ToTheDesk(Visit& v) {
  std::set<std::pair<int, int>> tried;
  int col = 67, row = 20;
  for (;;) {
    ASSERT_LT(tried.size(), 9u) << "nine tables and no Trader";
    const Walk w = WalkTo(v.screen, col, row, Regular, tried);
    ASSERT_FALSE(w.keys.empty()) << "the Trader cannot be reached";
    tried.insert({w.col, w.row});
    col = w.standCol;
    row = w.standRow;
    v.Keys(w.keys);
    ASSERT_TRUE(v.Shows(22, "Talk to ")) << w.keys << "\n" << v.All();
    if (v.screen.RowText(22).find("Talk to the Trader?") != std::string::npos) break;
    v.Keys("N");
    ASSERT_TRUE(v.Shows(22, " ")) << v.All();
  }
  v.Keys("Y");
  ASSERT_TRUE(v.Shows(22, "Whaddya want?")) << v.All();
}

TEST(KivScreens, TheTradersPromptAndHisWhoField) {
  ScreenWorld world;
  Visit v(world);
  ASSERT_TRUE(v.Started());
  ASSERT_TRUE(v.Shows(22, "Welcome to the Kiv!")) << v.Errors();
  ToTheDesk(v);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(ShowsScreen("desk_prompt.screen", v.screen));
  v.Keys("where's a player\r");
  ASSERT_TRUE(v.Shows(22, "Who?")) << v.All();
  EXPECT_TRUE(ShowsScreen("desk_who.screen", v.screen));
  EXPECT_EQ(v.HangUp(), 0);
}

TEST(KivScreens, TheChickensRecord) {
  ScreenWorld world;
  Visit v(world);
  ASSERT_TRUE(v.Started());
  ASSERT_TRUE(v.Shows(22, "Welcome to the Kiv!")) << v.Errors();
  const std::string walk = WalkInto(v.screen, 67, 20, ChickenTrack);
  ASSERT_FALSE(walk.empty()) << "the track cannot be reached";
  v.Keys(walk);
  ASSERT_TRUE(v.Shows(22, "Welcome to the Mutant Chicken Races!")) << v.All();
  v.Keys(" ");
  ASSERT_TRUE(v.Shows(22, "[S]tats")) << v.All();
  v.Keys("S");
  ASSERT_TRUE(v.Shows(22, "[MORE]")) << v.All();
  EXPECT_TRUE(ShowsScreen("chicken_stats.screen", v.screen));
  EXPECT_EQ(v.HangUp(), 0);
}

TEST(KivScreens, TheStatisticsSheet) {
  ScreenWorld world;
  Visit v(world);
  ASSERT_TRUE(v.Started());
  ASSERT_TRUE(v.Shows(22, "Welcome to the Kiv!")) << v.Errors();
  v.Keys("V");
  ASSERT_TRUE(v.Shows(3, "Statistics & Info")) << v.All();
  ASSERT_TRUE(v.Shows(v.screen.CursorRow(), "[MORE]")) << v.All();
  EXPECT_TRUE(ShowsScreen("stats_view.screen", v.screen));
  EXPECT_EQ(v.HangUp(), 0);
}

TEST(KivScreens, TheHelpPage) {
  ScreenWorld world;
  Visit v(world);
  ASSERT_TRUE(v.Started());
  ASSERT_TRUE(v.Shows(22, "Welcome to the Kiv!")) << v.Errors();
  v.Keys("H");
  ASSERT_TRUE(v.Shows(22, "[MORE]")) << v.All();
  EXPECT_TRUE(ShowsScreen("help_view.screen", v.screen));
  EXPECT_EQ(v.HangUp(), 0);
}

}  // namespace
