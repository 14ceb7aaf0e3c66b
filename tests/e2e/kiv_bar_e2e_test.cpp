// The built kiv with a remote caller on one pseudo-terminal and the sysop's
// screen on another: what the caller sees must be what the sysop sees.
#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostSim.h"
#include "bar/BarRecords.h"
#include "e2e/FloorWalk.h"
#include "e2e/KivProcess.h"
#include "e2e/OwnBar.h"
#include "e2e/TwoScreens.h"
#include "support/CallerScreen.h"
#include "support/TempFolder.h"

using namespace kiv::test;

namespace {

constexpr int kPlayer = 3;
const std::string kWelcome = "Welcome to the Kiv!  Make your move...";
constexpr char kFace = 1;

// A host world for one remote caller on the internal driver; the player's
// record is left with debts that only the orderly end repairs, so the
// record read back afterwards shows that it was written.
struct World {
  explicit World(const std::string& nodeFile, int graphics = 3) {
    kiv::hostsim::MakeWorld(folder.Path());
    kiv::host::PlayerRecord r = kiv::hostsim::ReadPlayer(folder.Path(), kPlayer);
    r.money = -500;
    r.experience = -7;
    kiv::hostsim::WritePlayer(folder.Path(), kPlayer, r);
    folder.Put("NODE1.DAT", nodeFile);
    folder.Put("INFO.1", HandOffText(kPlayer, 1, 38400, 60, graphics));
  }
  TempFolder folder;
};

bool IsCharacter(uint8_t ch) { return ch == 235 || ch == 229 || ch == 233 || ch == 236 || ch == 224; }

// The keys that walk the player from (col, row) up to a character that
// `target` picks by its glyph and into it; empty when none can be reached.
std::string WalkInto(const CallerScreen& s, int col, int row, bool (*target)(uint8_t)) {
  return kiv::test::WalkInto(s, col, row, [target](uint8_t ch, const PcColour&) { return target(ch); });
}

std::string WalkIntoACharacter(const CallerScreen& s, int col, int row) { return WalkInto(s, col, row, IsCharacter); }

KivProcess StartWithConsole(const World& world, const Pty& console, bool onCommandLine) {
  std::vector<std::string> args{"1"};
  if (onCommandLine) args.push_back("--console=" + console.Path());
  return KivProcess::OnPty(world.folder.Path(), args, {"TERM=xterm-256color"});
}

// The sysop's terminal named on the command line, or in the node file.
class KivBarTwoScreens : public testing::TestWithParam<bool> {};

TEST_P(KivBarTwoScreens, CallerSeesWhatTheSysopSeesThroughAWalkAndAMessage) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  const bool onCommandLine = GetParam();
  World world(onCommandLine ? "BBSTYPE LOCAL\r\n" : "BBSTYPE LOCAL\r\nCONSOLE " + console.Path() + "\r\n");
  KivProcess kiv = StartWithConsole(world, console, onCommandLine);
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master());

  // The bar screen with the player at the door, screen column 67, row 20.
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));
  EXPECT_EQ(screens.Settle(), "") << "the bar screen";

  // Two steps up, two left, one down: the face one row and two columns up
  // and left of the door, the door drawn again behind it.
  kiv.SendCaller("88442");
  ASSERT_TRUE(screens.CallerHas(65, 19, kFace));
  EXPECT_EQ(screens.caller.RowText(20)[66], ' ');
  EXPECT_EQ(screens.Settle(), "") << "after the walk";
  // A key read has drawn the sysop's status line, which the caller never sees.
  EXPECT_NE(screens.sysop.RowText(25).find("The Kiv"), std::string::npos) << screens.sysop.RowText(25);
  EXPECT_EQ(screens.caller.RowTrimmed(25), "");

  // Down to the bottom row, right past the doorway to the last column, and
  // once more into the wall.
  kiv.SendCaller("266666");
  ASSERT_TRUE(screens.CallerShows(22, "Oof.  Darn Wall."));
  EXPECT_TRUE(screens.CallerHas(69, 20, kFace));
  EXPECT_EQ(screens.Settle(), "") << "after the wall's message";

  kiv.SendCaller("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  const kiv::host::PlayerRecord after = kiv::hostsim::ReadPlayer(world.folder.Path(), kPlayer);
  EXPECT_EQ(after.money, 0) << "the record was written back, its debt repaired";
  EXPECT_EQ(after.experience, 1);
}

TEST(KivBarTwoScreensAtATable, TalkPromptMatchesAndAHangUpThereStillSaves) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  World world("BBSTYPE LOCAL\r\n");
  KivProcess kiv = StartWithConsole(world, console, true);
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master());
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));
  EXPECT_EQ(screens.Settle(), "") << "the bar screen";

  // The seats are drawn anew each visit: find the way on the caller's screen.
  const std::string walk = WalkIntoACharacter(screens.caller, 67, 20);
  ASSERT_FALSE(walk.empty()) << "no character can be reached";
  kiv.SendCaller(walk);
  ASSERT_TRUE(screens.CallerShows(22, "Talk to ")) << walk;
  EXPECT_EQ(screens.Settle(), "") << "at the talk prompt";

  kiv.CloseMaster();  // the caller hangs up in the middle of the encounter
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  const kiv::host::PlayerRecord after = kiv::hostsim::ReadPlayer(world.folder.Path(), kPlayer);
  EXPECT_EQ(after.money, 0) << "the record was written back, its debt repaired";
  EXPECT_EQ(after.experience, 1);
}

// The logo's cells on the caller's screen once the bar screen is drawn after
// a start in the given graphics mode: each character with its colours (a
// blank with its background only, the rest of its colour is never seen).
std::string LogoAfterStart(int graphics) {
  World world("BBSTYPE LOCAL\r\n", graphics);
  KivProcess kiv = KivProcess::OnPty(world.folder.Path(), {"1"}, {"TERM=xterm-256color"});
  if (!kiv.Started()) return "kiv did not start";
  CallerScreen caller;
  const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (MsLeft(end) > 0 && (caller.RowText(20)[66] != kFace || caller.RowText(22).find(kWelcome) == std::string::npos))
    caller.Feed(kiv.ReadCaller(50));
  for (std::string more; !(more = kiv.ReadCaller(kQuietMs)).empty();) caller.Feed(more);
  std::ostringstream cells;
  for (int row = 1; row <= 5; ++row) {
    for (int col = 1; col <= 42; ++col) {
      const char ch = caller.RowText(row)[col - 1];
      const PcColour c = caller.ColourAt(col, row);
      cells << "(" << col << "," << row << ") " << static_cast<int>(static_cast<uint8_t>(ch)) << " bg " << c.bg;
      if (ch != ' ') cells << " fg " << c.fg << (c.blink ? " blink" : "");
      cells << "\n";
    }
  }
  kiv.SendCaller("q");
  kiv.Wait(kPatienceMs);
  return cells.str();
}

TEST(KivBarLogo, AModeTwoStartShowsTheLogoAsAModeThreeStartDoes) {
  const std::string mode3 = LogoAfterStart(3);
  EXPECT_EQ(mode3.find("bg 1"), std::string::npos) << "the logo stands on black:\n" << mode3;
  EXPECT_NE(mode3.find("fg 12"), std::string::npos) << "the logo is drawn in its colours:\n" << mode3;
  EXPECT_EQ(LogoAfterStart(2), mode3);
}

bool IsDarro(uint8_t ch) { return ch == 224; }

// The caller hangs up in the middle of the fight, or the system stops the door.
enum class FightEnd { HangUp, Sigterm };
class KivBarTwoScreensInAFight : public testing::TestWithParam<FightEnd> {};

TEST_P(KivBarTwoScreensInAFight, TheFightMatchesCellForCellAndAnEndInItStillSavesBoth) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  World world("BBSTYPE LOCAL\r\n");
  OwnBar own;
  // Darro has warned the player three times today: the next talk is the fight.
  kiv::bar::BarPlayerRecord day;
  day.dayStamp = kiv::hostsim::ReadDay(world.folder.Path());
  day.secondsLeft = 600;
  day.questState[9] = 9;
  own.PutDay(kPlayer, day);
  KivProcess kiv = KivProcess::OnPty(world.folder.Path(), {"1", "--console=" + console.Path()},
                                     {"TERM=xterm-256color"}, own.Program());
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master());
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));

  const std::string walk = WalkInto(screens.caller, 67, 20, IsDarro);
  ASSERT_FALSE(walk.empty()) << "Darro cannot be reached";
  kiv.SendCaller(walk);
  ASSERT_TRUE(screens.CallerShows(22, "Talk to ")) << walk;
  kiv.SendCaller("Y");
  ASSERT_TRUE(screens.CallerShows(22, "You will regret this, fool!"));
  kiv.SendCaller(" ");
  ASSERT_TRUE(screens.CallerShows(14, "Your Move..."));
  EXPECT_NE(screens.caller.RowText(17).find("[F]lying Fist"), std::string::npos);
  EXPECT_EQ(screens.Settle(), "") << "the fight's screen";

  // One round: the fist flies right, Darro answers from the left.
  kiv.SendCaller("F");
  ASSERT_TRUE(screens.CallerShows(14, "fires off a"));
  ASSERT_TRUE(screens.CallerShows(14, "Your Move..."));
  EXPECT_EQ(screens.Settle(), "") << "after a round";
  EXPECT_NE(screens.caller.RowText(15).substr(68, 3), "100") << "Darro took a blow";

  if (GetParam() == FightEnd::HangUp) {
    kiv.CloseMaster();
  } else {
    ::kill(kiv.Pid(), SIGTERM);
  }
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  const kiv::host::PlayerRecord after = kiv::hostsim::ReadPlayer(world.folder.Path(), kPlayer);
  EXPECT_EQ(after.money, 0) << "the record was written back, its debt repaired";
  EXPECT_EQ(after.experience, 1);
  EXPECT_EQ(after.inPod, 0);
  const kiv::bar::BarPlayerRecord saved = own.Day(kPlayer);
  EXPECT_EQ(saved.dayStamp, day.dayStamp) << "the day was written back";
  EXPECT_EQ(saved.questState[9], 9);
  EXPECT_NE(saved.topicOfDay[9], 0) << "the talk of the day is in it";
  EXPECT_GT(saved.secondsLeft, 0);
  EXPECT_LE(saved.secondsLeft, 600);
}

// A world with money to stake, on a kiv of its own beside its own bar files,
// so a test may change kivmcr.dat and no other test sees it.
struct GameWorld : World {
  GameWorld() : World("BBSTYPE LOCAL\r\n") {
    kiv::host::PlayerRecord r = kiv::hostsim::ReadPlayer(folder.Path(), kPlayer);
    r.money = 10000;
    r.experience = 10;
    kiv::hostsim::WritePlayer(folder.Path(), kPlayer, r);
  }
  KivProcess Start(const Pty& console) const {
    return KivProcess::OnPty(folder.Path(), {"1", "--console=" + console.Path()}, {"TERM=xterm-256color"},
                             own.Program());
  }
  OwnBar own;
  std::string bin = own.bin.Path();
};

TEST(KivGamesTwoScreens, ADuelOnTheCallersScreenMatchesTheSysops) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  GameWorld world;
  KivProcess kiv = world.Start(console);
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master());
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));
  EXPECT_EQ(screens.Settle(), "") << "the bar screen";

  const std::string walk = WalkInto(screens.caller, 67, 20, TronTable);
  ASSERT_FALSE(walk.empty()) << "the Tron table cannot be reached";
  kiv.SendCaller(walk);
  ASSERT_TRUE(screens.CallerShows(22, "Play Tron? [N]:")) << walk;
  kiv.SendCaller("Y");
  ASSERT_TRUE(screens.CallerShows(22, "(5,000 max):"));
  // No key during the duel: the cycles meet head on and the player's runs
  // into the bar's trail.
  kiv.SendCaller("100\r");
  ASSERT_TRUE(screens.CallerShows(11, "YOU LOSE!"));
  ASSERT_TRUE(screens.CallerShows(12, "[MORE]"));
  EXPECT_EQ(screens.Settle(), "") << "the arena at the duel's end";
  EXPECT_EQ(static_cast<uint8_t>(screens.caller.RowText(10)[38]), 250) << "a crash mark above (39, 11)";
  EXPECT_EQ(static_cast<uint8_t>(screens.caller.RowText(11)[50]), 219) << "the player's trail";

  kiv.SendCaller(" ");
  ASSERT_TRUE(screens.CallerShows(22, "Too bad!  You lost all that money!"));
  EXPECT_EQ(screens.Settle(), "") << "back at the bar";
  kiv.SendCaller("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  EXPECT_EQ(kiv::hostsim::ReadPlayer(world.folder.Path(), kPlayer).money, 9900);
}

TEST(KivGamesTwoScreens, ARaceOnTheCallersScreenMatchesTheSysops) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  GameWorld world;
  // Chickens fast enough that a race is over in a few turns.
  kiv::bar::Chickens fast{};
  for (int k = 1; k <= kiv::bar::kChickens; ++k) {
    fast[k].name = "Hen" + std::to_string(k);
    fast[k].speed = 200;
    fast[k].power = 4;
    fast[k].stamina = 3;
  }
  const auto bytes = kiv::bar::EncodeChickens(fast);
  std::ofstream(world.bin + "/kivmcr.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  KivProcess kiv = world.Start(console);
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master());
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));
  EXPECT_EQ(screens.Settle(), "") << "the bar screen";

  const std::string walk = WalkInto(screens.caller, 67, 20, ChickenTrack);
  ASSERT_FALSE(walk.empty()) << "the track cannot be reached";
  kiv.SendCaller(walk);
  ASSERT_TRUE(screens.CallerShows(22, "Welcome to the Mutant Chicken Races!")) << walk;
  kiv.SendCaller(" ");
  ASSERT_TRUE(screens.CallerShows(22, "[R]ace/Bet"));
  kiv.SendCaller("R");
  ASSERT_TRUE(screens.CallerShows(22, "Bet? [N]:"));
  kiv.SendCaller("N");
  ASSERT_TRUE(screens.CallerShows(18, "[MORE]"));
  EXPECT_EQ(screens.Settle(), "") << "the track at the race's end";
  const bool won = screens.caller.RowText(18).find("wins!") != std::string::npos;

  kiv.SendCaller(" ");
  ASSERT_TRUE(screens.CallerShows(22, kWelcome));
  EXPECT_EQ(screens.Settle(), "") << "back at the bar";
  kiv.SendCaller("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  int wins = 0, losses = 0;
  const std::string stored = ReadFile(world.bin + "/kivmcr.dat");
  ASSERT_EQ(stored.size(), kiv::bar::kChickenFileSize);
  std::array<uint8_t, kiv::bar::kChickenFileSize> b{};
  std::copy(stored.begin(), stored.end(), b.begin());
  const kiv::bar::Chickens after = kiv::bar::DecodeChickens(b);
  for (int k = 1; k <= kiv::bar::kChickens; ++k) wins += after[k].wins, losses += after[k].losses;
  EXPECT_EQ(wins, won ? 1 : 0);
  EXPECT_EQ(losses, won ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, KivBarTwoScreensInAFight, testing::Values(FightEnd::HangUp, FightEnd::Sigterm),
                         [](const testing::TestParamInfo<FightEnd>& i) {
                           return i.param == FightEnd::HangUp ? "HangUp" : "Sigterm";
                         });

INSTANTIATE_TEST_SUITE_P(Console, KivBarTwoScreens, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) {
                           return i.param ? "CommandLine" : "NodeFile";
                         });

}  // namespace
