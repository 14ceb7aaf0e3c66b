// kivstat beside a node that is ending visits: the bar's own end-of-visit
// merge rewrites kivplay.dat and kivmcr.dat, one after the other, again and
// again, while kivstat reads. Each merge writes one generation number into
// both tables (the player's seconds and the first chicken's wins), so a
// report that pairs two generations read a torn state.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "bar/BarData.h"
#include "platform/Clock.h"
#include "stats/StatsLoader.h"
#include "support/LocalKit.h"
#include "support/StatsState.h"
#include "support/TestPlatform.h"

using kiv::test::TempFolder;

namespace {

constexpr int kMerges = 300;

// One node of the bar on the real clock, so that its lock waits are real
// waits, as on a BBS.
struct Node {
  Node(const TempFolder& world, const TempFolder& state)
      : tp(world.Path()),
        kit(kiv::platform::Platform{tp.screen, tp.keyboard, clock, tp.files, tp.exits, tp.random, tp.speaker, tp.video,
                                    tp.console}),
        data(kit.pf, kit.output, kit.shared) {
    data.SetProgramDir(state.Path());
  }
  kiv::platform::SystemClock clock;
  kiv::test::TestPlatform tp;
  kiv::test::LocalKit kit;
  kiv::bar::BarData data;
};

}  // namespace

TEST(StatsMerge, NeverReadsTheTablesOfTwoMergesTogether) {
  TempFolder state, world;
  kiv::test::StatsState s;
  s.day = 5;
  s.Player(1, "Zed");
  s.Write(state, world);
  Node node(world, state);
  node.data.LoadBarFiles(1);

  std::atomic<bool> done{false};
  std::string nodeError;
  std::thread merging([&] {
    try {
      for (int g = 1; g <= kMerges; ++g) {
        node.data.player.secondsLeft = g;
        node.data.chickens[1].wins = static_cast<int16_t>(g);
        node.data.SaveBarFiles();
        node.clock.Sleep(2);  // nodes end visits one after another, not in one hold of the lock
      }
    } catch (const kiv::platform::ProgramEnd& e) {
      nodeError = "the node ended with " + std::to_string(e.code);
    }
    done = true;
  });

  kiv::platform::LinuxDosFiles files("/");
  kiv::platform::SystemClock clock;
  std::set<int> seen;
  int reads = 0, torn = 0;
  std::string error;
  while (!done) {
    kiv::stats::BarReport r;
    if (!kiv::stats::LoadReport(files, clock, {state.Path(), world.Path(), ""}, &r, &error)) break;
    ++reads;
    if (r.visitors.empty()) continue;  // before the first merge
    const int players = r.visitors[0].secondsLeft, chickens = r.chickens[0].wins;
    if (players != chickens) ++torn;
    seen.insert(players);
  }
  merging.join();
  EXPECT_EQ(nodeError, "");
  EXPECT_EQ(error, "");
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_GT(seen.size(), 5u) << "the reads and the merges hardly overlapped";
}
