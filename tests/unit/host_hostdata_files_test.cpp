// The host loaders on files of odd shapes and files other nodes keep.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "HostSim.h"
#include "host/ExitCodes.h"
#include "host/HostData.h"
#include "files/SharedFiles.h"
#include "platform/ExitChain.h"
#include "support/ScreenHelpers.h"
#include "support/HostKit.h"
#include "support/RecordingLine.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "kit/Kit.h"
#include "term/Output.h"

namespace {

using namespace kiv;
namespace om = platform::openmode;

// The shared host kit, with player files of any shape.
struct Host : test::HostKit {
  explicit Host(int players, platform::Clock* realClock = nullptr) : HostKit(players, realClock) {}
  void Players(int records, size_t extraBytes = 0) {
    std::string all;
    for (int n = 1; n <= records; ++n) {
      host::PlayerRecord r;
      r.name = "Player " + std::to_string(n);
      r.location = static_cast<int16_t>(n);
      auto b = r.Encode();
      all.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    dir.Put("TRADER.DAT", all + std::string(extraBytes, 'x'));
  }
};

TEST(HostDataFiles, PlayerFilesOfOddSizes) {
  struct Case {
    const char* name;
    int records;
    size_t tail;
    int rosterCount;
  } cases[] = {
      {"partial last record", 3, 100, 3},
      {"empty", 0, 0, 0},
      {"more than the roster holds", 205, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host h(1);
    h.Players(c.records, c.tail);
    h.data.LoadRoster();
    EXPECT_EQ(h.data.Players().count, c.rosterCount);
    if (c.rosterCount > 0) {
      EXPECT_EQ(h.data.Players().entry[c.rosterCount].location, c.rosterCount);
    }
    // The record beyond the last whole one is a read error, not a crash.
    EXPECT_EQ(h.EndCode([&] { h.data.LoadCaller(c.records + 1); }), 0);
    EXPECT_TRUE(h.Shows("An error occurred reading TRADER.DAT!"));
    EXPECT_FALSE(h.data.CallerLoaded());
  }
  Host h(1);
  h.Players(205);
  h.data.LoadCaller(205);
  EXPECT_EQ(h.data.Caller().name, "Player 205");
}

TEST(HostDataFiles, MissingShipFileIsReportedAndLogged) {
  Host h(2);
  std::remove(h.dir.File("SHIP.DAT").c_str());
  EXPECT_EQ(h.EndCode([&] { h.data.CheckShips(); }), 0);
  EXPECT_TRUE(h.Shows("ERROR 2 with file SHIP.DAT File not found"));
  EXPECT_NE(h.dir.Get("ERROR.LOG").find("  ERROR 2 with file SHIP.DAT File not found\r\n"), std::string::npos);
  // It was tried for the 3 s, not given up on at once.
  EXPECT_GE(h.tp.clock.TotalWaitedMs(), 3000);
}

// A GAME.DAT that never gives a whole record within its 10 s of retries
// ends the visit with a message on both screens, the caller's record as it
// was; a later re-read that fails keeps the settings read before.
TEST(HostDataFiles, GameFileWithoutAWholeRecordEndsTheVisit) {
  for (size_t size : {size_t{0}, size_t{100}, host::GameRecord::kSize - 1}) {
    SCOPED_TRACE(size);
    Host h(2);
    test::RecordingLine line;
    h.output.SetLine(&line);
    h.output.SetLocalMode(false);
    h.data.LoadCaller(1);
    const std::string trader = h.dir.Get("TRADER.DAT");
    h.dir.Put("GAME.DAT", std::string(size, 'g'));
    EXPECT_EQ(h.EndCode([&] { h.data.LoadGame(); }), 0);
    EXPECT_TRUE(h.Shows("An error occurred reading GAME.DAT!"));
    EXPECT_TRUE(h.Shows("Halting!!!"));
    EXPECT_NE(line.sent.find("An error occurred reading GAME.DAT!"), std::string::npos) << "the caller is told too";
    EXPECT_GE(h.tp.clock.TotalWaitedMs(), 10000) << "retried for the 10 s first";
    EXPECT_EQ(h.dir.Get("TRADER.DAT"), trader);
  }
  Host h(2);
  h.data.LoadGame();
  const int32_t maxBank = h.data.Game().maxBank;
  h.dir.Put("GAME.DAT", "");
  EXPECT_EQ(h.EndCode([&] { h.data.LoadGame(); }), -1);
  EXPECT_EQ(h.data.Game().maxBank, maxBank);
}

// Another node keeping a host file open for writing for the whole 10 s of
// the open's retries ends the program with "file not open"; for the
// caller's record the end is the host's code for an unopened player file.
TEST(HostDataFiles, FileRefusedForTenSecondsIsRunTimeError103) {
  struct Case {
    const char* file;
    std::function<void(host::HostData&)> load;
    int end;
  } cases[] = {
      {"TRADER.DAT", [](host::HostData& d) { d.LoadCaller(1); }, host::kExitNoPlayerFile},
      {"TRADER.DAT", [](host::HostData& d) { d.LoadRoster(); }, 103},
      {"GAME.DAT", [](host::HostData& d) { d.LoadGame(); }, 103},
      {"PLANETS.DAT", [](host::HostData& d) { d.LoadPlanets(); }, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Host h(2);
    int held = -1;
    ASSERT_EQ(h.tp.files.Open(c.file, om::kWrite | om::kDenyAll, &held), 0);
    EXPECT_EQ(h.EndCode([&] { c.load(h.data); }), c.end);
    EXPECT_TRUE(h.Shows("Runtime error 103"));
    EXPECT_GE(h.tp.clock.TotalWaitedMs(), 10000);
    h.tp.files.Close(held);
  }
}

// A node in another process: it holds TRADER.DAT open for writing (an
// exclusive lock on its open) until it is let go.
class LockingNode {
 public:
  explicit LockingNode(const std::string& dir) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      platform::LinuxDosFiles files(dir);
      int h = -1;
      char ok = files.Open("TRADER.DAT", om::kWrite | om::kDenyAll, &h) == 0 ? 1 : 0;
      if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    holding_ = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
  }
  ~LockingNode() { LetGo(); }
  LockingNode(const LockingNode&) = delete;
  LockingNode& operator=(const LockingNode&) = delete;
  bool Holding() const { return holding_; }
  // The node ends; its lock is gone when this returns.
  void LetGo() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool holding_ = false;
};

// A manual clock that lets the other node go once the retries have waited
// the given time: the other process's lock is real, the waiting is not.
class LettingGoClock final : public platform::Clock {
 public:
  platform::TimeOfDay Now() override { return clock_.Now(); }
  platform::Date Today() override { return clock_.Today(); }
  void Sleep(int ms) override { Wait(ms); }
  void WaitForInput(int ms) override { Wait(ms); }
  void LetGoAfter(LockingNode& node, int ms) {
    node_ = &node;
    letGoMs_ = ms;
  }
  int64_t TotalWaitedMs() const { return clock_.TotalWaitedMs(); }

 private:
  void Wait(int ms) {
    clock_.Advance(ms);
    if (node_ && clock_.TotalWaitedMs() >= letGoMs_) node_->LetGo();
  }
  platform::ManualClock clock_;
  LockingNode* node_ = nullptr;
  int letGoMs_ = 0;
};

TEST(HostDataFiles, RecordHeldByAnotherProcessForFourSecondsIsReadAfterwards) {
  LettingGoClock clock;
  Host h(3, &clock);
  const host::PlayerRecord want = hostsim::ReadPlayer(h.dir.Path(), 2);
  LockingNode other(h.dir.Path());
  ASSERT_TRUE(other.Holding());
  clock.LetGoAfter(other, 4000);
  h.data.LoadCaller(2);
  EXPECT_EQ(h.data.Caller().raw, want.raw);
  EXPECT_GE(clock.TotalWaitedMs(), 4000) << "it waited for the other node";
  EXPECT_LT(clock.TotalWaitedMs(), 10000);
}

TEST(HostDataFiles, RecordHeldByAnotherProcessForTwelveSecondsEndsTheProgram) {
  LettingGoClock clock;
  Host h(3, &clock);
  LockingNode other(h.dir.Path());
  ASSERT_TRUE(other.Holding());
  clock.LetGoAfter(other, 12000);
  EXPECT_EQ(h.EndCode([&] { h.data.LoadCaller(2); }), host::kExitNoPlayerFile);
  EXPECT_TRUE(h.Shows("Runtime error 103"));
  EXPECT_FALSE(h.data.CallerLoaded());
  EXPECT_GE(clock.TotalWaitedMs(), 10000);
}

}  // namespace
