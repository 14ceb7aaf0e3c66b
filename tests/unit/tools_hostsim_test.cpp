#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "hostsim/HostSim.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace kiv;

namespace {

// Splits text in which each line must end in CR LF. Empty text gives no lines, and the last line
// end adds no empty entry.
std::vector<std::string> CrLfLines(const std::string& s) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < s.size()) {
    size_t e = s.find("\r\n", at);
    EXPECT_NE(e, std::string::npos) << "a line without CR LF";
    // Without this stop, npos + 2 would wrap round to 1 and the loop would begin again near the
    // start.
    if (e == std::string::npos) break;
    out.push_back(s.substr(at, e - at));
    at = e + 2;
  }
  return out;
}

class HostSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kiv_hostsim_XXXXXX";
    root_ = ::mkdtemp(tmpl);
    // Only the path is set here; the folder itself is left for MakeWorld.
    world_ = (root_ / "world").string();
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
  std::string world_;
};

TEST_F(HostSimTest, WorldHoldsTheHostFilesInTheirLayouts) {
  // The values are 12 players, 30 planets, day 4 and seed 7.
  hostsim::MakeWorld(world_, {12, 30, 4, 7});
  EXPECT_EQ(fs::file_size(fs::path(world_) / "TRADER.DAT"), 12u * 689);
  EXPECT_EQ(fs::file_size(fs::path(world_) / "GAME.DAT"), 2020u);
  EXPECT_EQ(fs::file_size(fs::path(world_) / "PLANETS.DAT"), 30u * 2269);
  // The number of ships is left open; the file only has to hold whole records of 146 bytes.
  EXPECT_EQ(fs::file_size(fs::path(world_) / "SHIP.DAT") % 146, 0u);
  EXPECT_TRUE(fs::is_directory(fs::path(world_) / "MAIL"));
  EXPECT_EQ(hostsim::ReadDay(world_), 4);
  EXPECT_EQ(hostsim::AdvanceDay(world_), 5);
  EXPECT_EQ(test::ReadFile(fs::path(world_) / "time.dat"), "5\r\n");

  auto game = hostsim::ReadGame(world_);
  for (int i = 1; i <= 40; ++i) EXPECT_FALSE(game.cargoItemName[i].empty()) << i;
  EXPECT_GT(game.maxBank, 0);
  EXPECT_EQ(hostsim::PlanetNames(world_).size(), 30u);

  std::set<int> orgs;
  for (int n = 1; n <= 12; ++n) {
    auto r = hostsim::ReadPlayer(world_, n);
    EXPECT_FALSE(r.name.empty());
    EXPECT_GE(r.location, 1);
    EXPECT_LE(r.location, 30);
    int held = 0;
    for (int i = 1; i <= 40; ++i) held += r.cargo[i];
    // Checks the load as a sum over all 40 kinds of cargo, since each amount could be fine alone
    // and the total still exceed the hold.
    EXPECT_LE(held, r.cargoSpaces);
    orgs.insert(r.organization);
    EXPECT_EQ(r.dead, n == 12 ? 1 : 0);
  }
  // Comparing sets demands that each of the three values occurs among the twelve players and that
  // no other does.
  EXPECT_EQ(orgs, (std::set<int>{0, 1, 2}));

  // the same seed makes the same world
  hostsim::MakeWorld((root_ / "again").string(), {12, 30, 4, 7});
  // The player file is compared, not the day file, which AdvanceDay has already moved on in the
  // first world.
  EXPECT_EQ(test::ReadFile(root_ / "again" / "TRADER.DAT"), test::ReadFile(fs::path(world_) / "TRADER.DAT"));
}

TEST_F(HostSimTest, MailAndHandOffAreWrittenAsTheHostGameDoes) {
  hostsim::MakeWorld(world_, {3, 5, 1, 1});
  hostsim::Mail m;
  m.to = 2;
  m.from = "Pell Strand";
  m.fromNumber = 3;
  m.lines = {"Drinks are on me."};
  m.money = -250;
  m.noCartel = true;
  m.notice = true;
  hostsim::PostMail(world_, m);
  // This letter has sender number 0 and gets no @REPLY line, unlike the first. It must be added
  // after the first letter, not replace it.
  hostsim::PostMail(world_, hostsim::Mail{2, "Bank", 0, {"Interest."}, 10, false, false});
  EXPECT_EQ(CrLfLines(test::ReadFile(fs::path(world_) / "MAIL" / "MAIL2.DAT")),
            (std::vector<std::string>{"@MESSAGE Pell Strand", "  `9Drinks are on me.", "@MONEY -250", "@NOCARTEL",
                                      "@DONE", "@REPLY 3", "@MESSAGE Bank", "  `9Interest.", "@MONEY 10", "@DONE"}));
  EXPECT_TRUE(fs::exists(fs::path(world_) / "MAIL" / "play2.dat"));

  hostsim::WriteHandOff(world_, 4, {2, 1, 38400, 45, 2});
  auto info = CrLfLines(test::ReadFile(fs::path(world_) / "INFO.4"));
  ASSERT_EQ(info.size(), 24u);
  EXPECT_EQ(std::vector<std::string>(info.begin() + 16, info.begin() + 21),
            (std::vector<std::string>{"2", "1", "38400", "45", "2"}));
  EXPECT_TRUE(fs::exists(fs::path(world_) / "NODE4.DAT"));
}

TEST_F(HostSimTest, RunStartsTheBarInTheWorldWithTheNodeOnItsCommandLine) {
  hostsim::MakeWorld(world_, {3, 5, 1, 1});
  fs::create_directories(root_ / "bin");
  // a stand-in bar that reports where and how it was started
  const fs::path kiv = root_ / "bin" / "kiv";
  // The temporary stream is closed at the end of the statement, so the script is complete before
  // it is made executable and run.
  std::ofstream(kiv) << "#!/bin/sh\npwd > started.txt\necho \"$@\" >> started.txt\nexit 3\n";
  fs::permissions(kiv, fs::perms::owner_all);

  const fs::path here = fs::current_path();
  fs::current_path(root_);  // a bin folder named from here, not from the world
  int code = hostsim::RunBar({world_, "bin", 2, 6, true, {}});
  // The working folder belongs to the whole process, so it is put back before the checks and
  // before TearDown deletes the folder it points to.
  fs::current_path(here);
  EXPECT_EQ(code, 3);
  std::string started = test::ReadFile(fs::path(world_) / "started.txt");
  EXPECT_EQ(started, fs::canonical(world_).string() + "\n6 /L\n");
  auto info = CrLfLines(test::ReadFile(fs::path(world_) / "INFO.6"));
  ASSERT_GE(info.size(), 18u);
  EXPECT_EQ(info[16], "2");
  EXPECT_EQ(info[17], "0");  // local: port 0

  EXPECT_THROW(hostsim::RunBar({world_, (root_ / "nowhere").string(), 1, 1, true, {}}), std::runtime_error);
}

TEST_F(HostSimTest, APlanetsIgmMenuIsReadAndAnEntryRunAsTheHostGameDoes) {
  hostsim::MakeWorld(world_, {3, 5, 1, 1});
  fs::rename(fs::path(world_) / "MAIL", fs::path(world_) / "mail");  // found in any case
  const fs::path module = root_ / "my doors" / "mod";  // a blank in the folder, and no shell
  fs::create_directories(module.parent_path());
  std::ofstream(module) << "#!/bin/sh\npwd > started.txt\necho \"$@\" >> started.txt\nexit 4\n";
  fs::permissions(module, fs::perms::owner_all);
  // Written in binary because the line ends are the point: CR LF, a bare LF and a bare CR each end
  // a line, and byte 0x1A ends the menu. The line without a bar gives no entry, which leaves
  // three.
  std::ofstream(fs::path(world_) / "mail" / "igm2.dat", std::ios::binary)
      << "`#T`9he `#K`9iv|" << module.string() << " *\r\n"
      << "no bar in this line\n"
      << "Other Game|  /bbs/other  \r"
      << "Hidden|after the end mark\x1a" << "Never|shown\r\n";
  const auto menu = hostsim::ReadIgmMenu(world_, 2);
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0].text, "The Kiv");
  EXPECT_EQ(menu[0].command, module.string() + " *");
  EXPECT_EQ(menu[1].text, "Other Game");
  EXPECT_EQ(menu[1].command, "/bbs/other");
  EXPECT_EQ(menu[2].text, "Hidden");
  EXPECT_TRUE(hostsim::ReadIgmMenu(world_, 3).empty());

  EXPECT_EQ(hostsim::RunIgm(menu[0], {world_, "", 2, 6, true, {}}), 4);
  // The star in the command was replaced by node number 6, and no /L follows as it does for the
  // bar.
  EXPECT_EQ(test::ReadFile(fs::path(world_) / "started.txt"), fs::canonical(world_).string() + "\n6\n");
  EXPECT_THROW(hostsim::RunIgm(menu[1], {world_, "", 2, 6, true, {}}), std::runtime_error);
}

}  // namespace
