#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "bar/BarData.h"
#include "support/LocalKit.h"
#include "support/ScreenHelpers.h"
#include "support/TestPlatform.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace kiv;
using bar::BarData;
using bar::BarPlayerRecord;

namespace {

void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A bar folder (prog/) and a host folder (world/, the current directory of
// the visit) with small tables of our own making.
class BarDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kiv_bardata_XXXXXX";
    root_ = ::mkdtemp(tmpl);
    prog_ = root_ / "prog";
    world_ = root_ / "world";
    fs::create_directories(prog_);
    fs::create_directories(world_);
    bar::Characters c{};
    for (int k = 1; k <= bar::kCharacters; ++k) {
      c[k].name = "Regular " + std::to_string(k);
      c[k].topicCount = static_cast<int16_t>(k);
      c[k].departureText = "Bye from " + std::to_string(k);
    }
    Put(prog_ / "kivbar.dat", Bytes(bar::EncodeCharacters(c)));
    bar::Chickens h{};
    for (int k = 1; k <= bar::kChickens; ++k) {
      h[k].name = "Hen" + std::to_string(k);
      h[k].wins = static_cast<int16_t>(k);
    }
    Put(prog_ / "kivmcr.dat", Bytes(bar::EncodeChickens(h)));
    Put(world_ / "time.dat", "5\r\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs node(i, waitForGate) in n forked processes, i = 1..n; each calls
  // waitForGate() where they all go on together. How many ended with 0.
  static int ForkedNodesTogether(int n, const std::function<int(int, const std::function<void()>&)>& node) {
    int gate[2];
    if (::pipe(gate) != 0) return -1;
    std::vector<pid_t> kids;
    for (int i = 1; i <= n; ++i) {
      const pid_t pid = ::fork();
      if (pid < 0) break;
      if (pid == 0) {
        ::close(gate[1]);
        int code = 1;
        try {
          code = node(i, [&] {
            char c;
            (void)::read(gate[0], &c, 1);
          });
        } catch (...) {
        }
        ::_exit(code);
      }
      kids.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int ended = 0;
    for (pid_t pid : kids) {
      int status = 0;
      if (::waitpid(pid, &status, 0) == pid) ended += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ended;
  }

  struct Node {
    explicit Node(const fs::path& world, const fs::path& prog)
        : tp(world.string()), kit(tp.Get()), data(kit.pf, kit.output, kit.shared) {
      data.SetProgramDir(prog.string());
    }
    test::TestPlatform tp;
    test::LocalKit kit;
    BarData data;
  };
  std::unique_ptr<Node> NewNode() { return std::make_unique<Node>(world_, prog_); }

  // Runs a load that must end the program; returns the exit code.
  int LoadEnds(Node& n, int player) {
    try {
      n.data.LoadBarFiles(player);
    } catch (const platform::ProgramEnd& e) {
      return e.code;
    }
    ADD_FAILURE() << "the load went through";
    return -1;
  }

  bar::PlayerTable ReadTable() {
    std::string b = test::ReadFile(prog_ / "kivplay.dat");
    EXPECT_EQ(b.size(), bar::kPlayerFileSize);
    b.resize(bar::kPlayerFileSize);
    std::array<uint8_t, bar::kPlayerFileSize> a{};
    std::copy(b.begin(), b.end(), a.begin());
    return bar::DecodePlayers(a);
  }

  fs::path root_, prog_, world_;
};

TEST_F(BarDataTest, FirstVisitEverMakesTheFilesAndGivesAFullDay) {
  auto n = NewNode();
  n->data.LoadBarFiles(7);
  EXPECT_EQ(test::ReadFile(prog_ / "KTIMELMT.DAT"), "10\r\n");
  EXPECT_EQ(n->data.dayLimitMinutes, 10);
  // the new table is 200 fresh records
  EXPECT_EQ(test::ReadFile(prog_ / "kivplay.dat"), Bytes(bar::EncodePlayers(bar::PlayerTable{})));
  EXPECT_EQ(n->data.player.dayStamp, 5);
  EXPECT_EQ(n->data.player.secondsLeft, 600);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(n->data.player.present[k], 1);
    EXPECT_EQ(n->data.player.topicOfDay[k], 0);
  }
  EXPECT_EQ(n->data.characters[9].name, "Regular 9");
  EXPECT_EQ(n->data.characters[3].topicCount, 3);
  EXPECT_EQ(n->data.chickens[10].wins, 10);
}

TEST_F(BarDataTest, DayZeroOnAFreshTableIsNoDayChangeAndNoSeconds) {
  Put(world_ / "time.dat", "0 17\r\n");
  auto n = NewNode();
  n->data.LoadBarFiles(1);
  EXPECT_EQ(n->data.player.dayStamp, 0);
  EXPECT_EQ(n->data.player.secondsLeft, 0);  // the first clock tick closes the bar
}

TEST_F(BarDataTest, SecondVisitOnTheSameDayKeepsSecondsAndFlagsNextDayResets) {
  {
    auto n = NewNode();
    n->data.LoadBarFiles(12);
    n->data.player.secondsLeft = 123;
    n->data.player.present[3] = 0;
    n->data.player.topicOfDay[7] = 2;
    n->data.player.questState[7] = 4;
    n->data.SaveBarFiles();
  }
  Put(prog_ / "KTIMELMT.DAT", "2\r\n");  // the sysop lowers the limit during the day
  BarPlayerRecord kept;
  {
    auto n = NewNode();
    n->data.LoadBarFiles(12);
    kept = n->data.player;
  }
  EXPECT_EQ(kept.secondsLeft, 123);
  EXPECT_EQ(kept.present[3], 0);
  EXPECT_EQ(kept.topicOfDay[7], 2);
  EXPECT_EQ(kept.questState[7], 4);

  Put(world_ / "time.dat", "6\r\n");
  auto n = NewNode();
  n->data.LoadBarFiles(12);
  EXPECT_EQ(n->data.player.dayStamp, 6);
  EXPECT_EQ(n->data.player.secondsLeft, 120);
  EXPECT_EQ(n->data.player.present[3], 1);
  EXPECT_EQ(n->data.player.topicOfDay[7], 0);
  EXPECT_EQ(n->data.player.questState[7], 0);
}

TEST_F(BarDataTest, EndOfVisitReplacesOnlyItsOwnSlot) {
  auto a = NewNode(), b = NewNode();
  a->data.LoadBarFiles(3);
  b->data.LoadBarFiles(4);  // both hold the table as it was before either ended
  a->data.player.secondsLeft = 33;
  b->data.player.secondsLeft = 44;
  a->data.chickens[1].wins = 99;
  a->data.SaveBarFiles();
  b->data.SaveBarFiles();
  auto t = ReadTable();
  EXPECT_EQ(t[3].secondsLeft, 33);
  EXPECT_EQ(t[4].secondsLeft, 44);
  EXPECT_EQ(t[5], BarPlayerRecord{});
  // the chicken records have no merge: the last node to end wins
  auto chickens = test::ReadFile(prog_ / "kivmcr.dat");
  EXPECT_EQ(static_cast<uint8_t>(chickens[256]), 1);
}

TEST_F(BarDataTest, ProgramDirIsTheFolderOfTheRunningProgramWhateverItsName) {
  // this test program's file name is not seven characters long
  auto n = NewNode();
  BarData fresh(n->kit.pf, n->kit.output, n->kit.shared);
  EXPECT_EQ(fs::canonical(fresh.ProgramDir()), fs::canonical(fs::path(KIV_BIN_DIR)));
  EXPECT_EQ(fresh.ProgramDir().back(), '/');
  EXPECT_EQ(fresh.TextFile(), fresh.ProgramDir() + "kivtxt.dat");
}

TEST_F(BarDataTest, MissingFilesHaltWithTheirMessageAndTheEndWritesNothing) {
  struct Case {
    const char* remove;
    fs::path where;
    const char* message;
    int code;
  };
  const Case cases[] = {
      {"kivbar.dat", prog_, "NO EXISTO KIVBAR.DAT", 0},
      {"time.dat", world_, "TIME.DAT GONE!", 0},
      {"kivmcr.dat", prog_, "Runtime error 2", 2},
  };
  const std::string bar = test::ReadFile(prog_ / "kivbar.dat"), mcr = test::ReadFile(prog_ / "kivmcr.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remove);
    Put(prog_ / "kivbar.dat", bar);
    Put(prog_ / "kivmcr.dat", mcr);
    Put(world_ / "time.dat", "5\r\n");
    BarPlayerRecord used;
    used.secondsLeft = 77;
    bar::PlayerTable t{};
    t[1] = used;
    Put(prog_ / "kivplay.dat", Bytes(bar::EncodePlayers(t)));
    fs::remove(c.where / c.remove);

    auto n = NewNode();
    EXPECT_EQ(LoadEnds(*n, 1), c.code);
    EXPECT_NE(test::ScreenText(n->tp.screen).find(c.message), std::string::npos) << test::ScreenText(n->tp.screen);
    EXPECT_FALSE(n->data.Loaded());
    n->data.SaveBarFiles();  // the orderly end after the halt
    EXPECT_EQ(test::ReadFile(prog_ / "kivplay.dat"), Bytes(bar::EncodePlayers(t)));
    if (fs::exists(prog_ / "kivmcr.dat")) {
      EXPECT_EQ(test::ReadFile(prog_ / "kivmcr.dat"), mcr);
    }
  }
}

// Each file is opened before it is looked for: one that is there but does
// not open (a folder in its place) ends with the open's error, neither
// with the missing file's message nor with a fresh file made.
TEST_F(BarDataTest, AFileThatIsThereButDoesNotOpenEndsWithTheOpensError) {
  struct Case {
    const char* name;
    bool inHost;
  };
  const Case cases[] = {{"kivbar.dat", false}, {"kivmcr.dat", false}, {"kivplay.dat", false},
                        {"KTIMELMT.DAT", false}, {"time.dat", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const fs::path p = (c.inHost ? world_ : prog_) / c.name;
    fs::remove(p);
    fs::create_directory(p);
    auto n = NewNode();
    EXPECT_EQ(LoadEnds(*n, 1), 5);
    const std::string screen = test::ScreenText(n->tp.screen);
    EXPECT_NE(screen.find("Runtime error 5"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("NO EXISTO"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("GONE"), std::string::npos) << screen;
    EXPECT_TRUE(fs::is_directory(p));
  }
}

TEST_F(BarDataTest, BrokenFilesEndWithARunTimeErrorAndStayAsTheyWere) {
  struct Case {
    const char* file;
    std::string bytes;
    int error;  // 0: loads
  };
  const std::string bar = test::ReadFile(prog_ / "kivbar.dat");
  const std::string table = Bytes(bar::EncodePlayers(bar::PlayerTable{}));
  const Case cases[] = {
      {"kivbar.dat", std::string(10, 'x'), 100},
      {"kivbar.dat", "", 100},
      {"kivbar.dat", bar + std::string(300, '\xFF'), 0},  // oversized: the tables come first
      {"kivmcr.dat", std::string(2659, '\0'), 100},
      {"kivplay.dat", std::string(51, '\0'), 100},
      {"kivplay.dat", table.substr(0, 10199), 100},
      {"time.dat", "tomorrow\r\n", 106},
      {"time.dat", "99999\r\n", 106},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.bytes.size()) + " bytes");
    TearDown();
    SetUp();
    fs::path p = std::string(c.file) == "time.dat" ? world_ / c.file : prog_ / c.file;
    Put(p, c.bytes);
    auto n = NewNode();
    if (c.error == 0) {
      n->data.LoadBarFiles(2);
      EXPECT_TRUE(n->data.Loaded());
      EXPECT_EQ(n->data.characters[1].name, "Regular 1");
    } else {
      EXPECT_EQ(LoadEnds(*n, 2), c.error);
      EXPECT_NE(test::ScreenText(n->tp.screen).find("Runtime error " + std::to_string(c.error)), std::string::npos);
      n->data.SaveBarFiles();
      EXPECT_EQ(test::ReadFile(p), c.bytes);
    }
  }
}

TEST_F(BarDataTest, GarbageInTheRecordsLoadsWithoutHarm) {
  std::string junk(bar::kBarFileSize, '\xFF');  // every length byte 255, counts -1
  Put(prog_ / "kivbar.dat", junk);
  Put(prog_ / "KTIMELMT.DAT", "lots\r\n");
  auto n = NewNode();
  n->data.LoadBarFiles(200);
  EXPECT_EQ(n->data.characters[9].name.size(), 255u);
  EXPECT_EQ(n->data.characters[9].topicCount, -1);
  EXPECT_EQ(n->data.dayLimitMinutes, 0);  // not a number: no bar time today
  EXPECT_EQ(n->data.player.secondsLeft, 0);
}

TEST_F(BarDataTest, PlayerNumberOutsideTheTableIsRefused) {
  for (int p : {0, 201, -3}) {
    auto n = NewNode();
    EXPECT_EQ(LoadEnds(*n, p), 0);
    EXPECT_FALSE(n->data.Loaded());
  }
  EXPECT_FALSE(fs::exists(prog_ / "kivplay.dat"));
}

TEST_F(BarDataTest, RandomQuoteDrawsFromTheCountedLines) {
  auto n = NewNode();
  EXPECT_EQ(n->data.RandomQuote(), "Data File Missing");
  // a count above the lines there are: the draws past the end are empty,
  // also past a DOS editor's end-of-text mark
  Put(prog_ / "bumper.dat", "4\r\nfirst\r\nsecond\r\n\x1A");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(n->data.RandomQuote());
  EXPECT_EQ(seen, (std::set<std::string>{"first", "second", ""}));
}

// Sixteen nodes end their visits at the same moment on one kivplay.dat.
// Another process keeps kivplay.lck past the whole wait: this visit's day is
// not merged, the sysop learns which day that is, and the chickens are
// written all the same.
TEST_F(BarDataTest, AStuckMergeLockLeavesTheTableAndSaysWhichDayWasNotMerged) {
  { NewNode()->data.LoadBarFiles(9); }
  const std::string tableBefore = test::ReadFile(prog_ / "kivplay.dat");
  auto n = NewNode();
  n->data.LoadBarFiles(9);
  n->data.player.secondsLeft = 321;
  n->data.chickens[2].wins = 77;
  int held = -1;
  ASSERT_EQ(n->tp.files.Open((prog_ / "kivplay.lck").string(), platform::openmode::kReadWrite |
                                                                   platform::openmode::kDenyAll, &held), 0);
  EXPECT_NO_THROW(n->data.SaveBarFiles());
  n->tp.files.Close(held);
  EXPECT_EQ(test::ReadFile(prog_ / "kivplay.dat"), tableBefore);
  const std::string chickens = test::ReadFile(prog_ / "kivmcr.dat");
  ASSERT_EQ(chickens.size(), bar::kChickenFileSize);
  EXPECT_EQ(static_cast<uint8_t>(chickens[266 + 256]), 77);
  const std::string said = "Not merged into kivplay.dat: player 9, host day 5, 321 seconds left.";
  EXPECT_NE(test::ScreenText(n->tp.screen).find(said), std::string::npos) << test::ScreenText(n->tp.screen);
  EXPECT_NE(test::ScreenText(n->tp.screen).find("ERROR 5 with file"), std::string::npos);
  const std::string log = test::ReadFile(world_ / "ERROR.LOG");
  EXPECT_NE(log.find("kivplay.lck File access denied"), std::string::npos) << log;
  EXPECT_NE(log.find(said), std::string::npos) << log;
  EXPECT_GE(n->tp.clock.TotalWaitedMs(), 10000) << "the lock was waited for first";
}

// ERROR.LOG planted as a link: the report of an unmerged day is not
// written through it, and the end goes on (the chickens are written).
TEST_F(BarDataTest, AnErrorLogPlantedAsALinkIsNotWrittenThrough) {
  { NewNode()->data.LoadBarFiles(9); }
  Put(root_ / "target.txt", "keep");
  fs::create_symlink(root_ / "target.txt", world_ / "ERROR.LOG");
  auto n = NewNode();
  n->data.LoadBarFiles(9);
  n->data.chickens[2].wins = 77;
  int held = -1;
  ASSERT_EQ(n->tp.files.Open((prog_ / "kivplay.lck").string(), platform::openmode::kReadWrite |
                                                                   platform::openmode::kDenyAll, &held), 0);
  EXPECT_NO_THROW(n->data.SaveBarFiles());
  n->tp.files.Close(held);
  EXPECT_EQ(test::ReadFile(root_ / "target.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink(world_ / "ERROR.LOG"));
  EXPECT_EQ(static_cast<uint8_t>(test::ReadFile(prog_ / "kivmcr.dat")[266 + 256]), 77);
  EXPECT_NE(test::ScreenText(n->tp.screen).find("Not merged into kivplay.dat: player 9"), std::string::npos);
}

// A lock that cannot be had at all is no other node's doing: it is not
// waited for, the sysop is told the file and the reason on the screen and
// in ERROR.LOG, the chickens are written all the same, and the exit code
// says the day was not kept.
TEST_F(BarDataTest, ALockThatCannotBeHadIsReportedAtOnceAndEndsWithOne) {
  { NewNode()->data.LoadBarFiles(9); }
  const std::string tableBefore = test::ReadFile(prog_ / "kivplay.dat");
  fs::remove(prog_ / "kivplay.lck");
  fs::create_directories(prog_ / "kivplay.lck");
  auto n = NewNode();
  n->data.LoadBarFiles(9);
  n->data.chickens[2].wins = 77;
  int code = -1;
  try {
    n->data.SaveBarFiles();
  } catch (const platform::ProgramEnd& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 1);
  EXPECT_LT(n->tp.clock.TotalWaitedMs(), 1000) << "nothing was waited for";
  EXPECT_EQ(test::ReadFile(prog_ / "kivplay.dat"), tableBefore);
  EXPECT_EQ(static_cast<uint8_t>(test::ReadFile(prog_ / "kivmcr.dat")[266 + 256]), 77);
  const std::string error = "ERROR 5 with file " + (prog_ / "kivplay.lck").string() +
                            " File access denied (Is a directory)";
  const std::string screen = test::ScreenText(n->tp.screen);  // the long line wraps at column 80
  EXPECT_NE(screen.find("kivplay.lck File access denied"), std::string::npos) << screen;
  EXPECT_NE(screen.find("(Is a directory)"), std::string::npos) << screen;
  const std::string log = test::ReadFile(world_ / "ERROR.LOG");
  EXPECT_NE(log.find(error), std::string::npos) << log;
  EXPECT_NE(log.find("Not merged into kivplay.dat: player 9"), std::string::npos) << log;
}

// The first visit makes kivplay.dat under the lock: a lock that cannot be
// had ends the start-up at once, with its file and reason.
TEST_F(BarDataTest, ALockThatCannotBeHadAtTheFirstVisitEndsTheStartUpWithOne) {
  fs::create_directories(prog_ / "kivplay.lck");
  auto n = NewNode();
  EXPECT_EQ(LoadEnds(*n, 9), 1);
  EXPECT_LT(n->tp.clock.TotalWaitedMs(), 1000);
  EXPECT_FALSE(fs::exists(prog_ / "kivplay.dat"));
  EXPECT_NE(test::ScreenText(n->tp.screen).find("kivplay.lck File access denied"), std::string::npos)
      << test::ScreenText(n->tp.screen);
}

// The sysop tries the bar once as root; the BBS's door user (another uid of
// the bar folder's group, umask 022) comes next and keeps its day at once.
TEST_F(BarDataTest, AVisitAsRootThenOneAsTheDoorUserInASetgidFolderKeepsBothDays) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to play both users";
  constexpr gid_t kBbsGroup = 4242;
  constexpr uid_t kDoorUser = 65534;
  const mode_t saved = ::umask(022);
  for (const fs::path& p : {root_, prog_, world_}) {
    ASSERT_EQ(::chown(p.c_str(), 0, kBbsGroup), 0);
    ASSERT_EQ(::chmod(p.c_str(), 02775), 0);
  }
  ::chown((prog_ / "kivbar.dat").c_str(), 0, kBbsGroup);
  ::chown((prog_ / "kivmcr.dat").c_str(), 0, kBbsGroup);
  {
    auto n = NewNode();
    n->data.LoadBarFiles(3);
    n->data.player.secondsLeft = 111;
    n->data.SaveBarFiles();
  }
  ::umask(saved);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int code = 9;
    const gid_t groups[] = {kBbsGroup};
    if (::setgroups(1, groups) == 0 && ::setgid(kDoorUser) == 0 && ::setuid(kDoorUser) == 0) {
      ::umask(022);
      try {
        auto n = NewNode();
        n->data.LoadBarFiles(4);
        n->data.player.secondsLeft = 222;
        n->data.SaveBarFiles();
        code = n->tp.clock.TotalWaitedMs() < 1000 ? 0 : 8;
      } catch (const platform::ProgramEnd& e) {
        code = 10 + e.code;
      } catch (...) {
      }
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "8: the end waited for the lock; 10 and up: it halted";
  auto t = ReadTable();
  EXPECT_EQ(t[3].secondsLeft, 111);
  EXPECT_EQ(t[4].secondsLeft, 222) << "the door user's day was kept";
  EXPECT_FALSE(fs::exists(world_ / "ERROR.LOG")) << test::ReadFile(world_ / "ERROR.LOG");
}

TEST_F(BarDataTest, SixteenNodesEndingTogetherAllKeepTheirDays) {
  { NewNode()->data.LoadBarFiles(1); }  // no table yet: this makes it
  auto n0 = NewNode();
  n0->data.LoadBarFiles(1);
  n0->data.SaveBarFiles();

  const int saved = ForkedNodesTogether(16, [&](int i, const std::function<void()>& waitForGate) {
    test::TestPlatform tp(world_.string());
    platform::SystemClock clock;  // lock waits must really wait here
    platform::Platform pf{tp.screen, tp.keyboard, clock, tp.files, tp.exits,
                          tp.random, tp.speaker, tp.video, tp.console};
    test::LocalKit kit(pf);
    BarData d(kit.pf, kit.output, kit.shared);
    d.SetProgramDir(prog_.string());
    d.LoadBarFiles(i + 20);
    d.player.secondsLeft = 1000 + i;
    d.player.questState[2] = static_cast<int16_t>(i);
    waitForGate();  // everyone starts saving when the gate opens
    d.SaveBarFiles();
    return 0;
  });
  EXPECT_EQ(saved, 16);
  auto t = ReadTable();
  for (int i = 1; i <= 16; ++i) {
    EXPECT_EQ(t[i + 20].secondsLeft, 1000 + i) << "player " << i + 20;
    EXPECT_EQ(t[i + 20].questState[2], i);
  }
  EXPECT_EQ(t[1].secondsLeft, 600);
}

// Nodes starting together on a bar whose KTIMELMT.DAT is missing: one of
// them makes it, and none finds it locked or empty meanwhile.
TEST_F(BarDataTest, NodesStartingTogetherWithoutTheDayLimitFileAllGetTenMinutes) {
  { NewNode()->data.LoadBarFiles(1); }  // the table is made; the day limit file taken away again
  fs::remove(prog_ / "KTIMELMT.DAT");
  constexpr int kNodes = 24;
  const int started = ForkedNodesTogether(kNodes, [&](int i, const std::function<void()>& waitForGate) {
    auto n = NewNode();
    waitForGate();  // all start when the gate opens
    n->data.LoadBarFiles(i + 20);
    return n->data.dayLimitMinutes == 10 ? 0 : 2;
  });
  EXPECT_EQ(started, kNodes);
  EXPECT_EQ(test::ReadFile(prog_ / "KTIMELMT.DAT"), "10\r\n");
}

// A node killed while it saves leaves the old table or the new one.
TEST_F(BarDataTest, AKillDuringTheSaveNeverLeavesAMixedTable) {
  { NewNode()->data.LoadBarFiles(9); }
  Put(prog_ / "kivmcr.dat", Bytes(bar::EncodeChickens(bar::Chickens{})));
  for (int round = 0; round < 20; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        test::TestPlatform tp(world_.string());
        test::LocalKit kit(tp.Get());
        BarData d(kit.pf, kit.output, kit.shared);
        d.SetProgramDir(prog_.string());
        d.LoadBarFiles(9);
        for (int32_t g = 1;; ++g) {
          d.player.secondsLeft = g;
          for (auto& c : d.chickens) c.wins = static_cast<int16_t>(g);
          d.SaveBarFiles();
        }
      } catch (...) {
      }
      ::_exit(1);
    }
    ::usleep(static_cast<useconds_t>(2000 + (round * 1733) % 9000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving node ended on its own";

    auto t = ReadTable();
    for (int p = 1; p <= 200; ++p) {
      if (p != 9) {
        ASSERT_EQ(t[p], BarPlayerRecord{}) << "slot " << p << " in round " << round;
      }
    }
    EXPECT_GE(t[9].secondsLeft, 0);
    // every chicken record carries the same generation: one whole write
    std::string mcr = test::ReadFile(prog_ / "kivmcr.dat");
    ASSERT_EQ(mcr.size(), bar::kChickenFileSize);
    for (int k = 1; k < bar::kChickens; ++k)
      EXPECT_EQ(mcr.substr(256, 2), mcr.substr(k * 266 + 256, 2)) << "round " << round;
  }
  // and the lock died with the node: the next visit ends normally
  auto n = NewNode();
  n->data.LoadBarFiles(9);
  n->data.SaveBarFiles();
}

}  // namespace
