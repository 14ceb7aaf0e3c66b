// The built kiv stopped by a signal wherever the visit is: at the floor, in
// a fight, in the duel and in a line editor. Every stop signal runs the
// orderly end, so the day and the record are written, and a caller whose
// line is still up gets the parting line and the terminal's tidy end.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <fstream>
#include <string>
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
constexpr char kFace = 1;
// What the orderly end leaves the caller's terminal with: plain colours, the
// cursor shown.
const std::string kTidyEnd = "\x1b[0m\x1b[?25h";

enum class Place { Floor, Fight, Duel, Editor, Race };

struct SignalCase {
  int sig;
  Place place;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.sig << " at " << static_cast<int>(c.place); }

// A caller with money to stake and an experience below zero, which only the
// orderly end repairs; Darro has warned him three times today.
struct SignalWorld {
  SignalWorld() {
    kiv::hostsim::MakeWorld(folder.Path());
    kiv::host::PlayerRecord r = kiv::hostsim::ReadPlayer(folder.Path(), kPlayer);
    r.money = 10000;
    r.experience = -7;
    kiv::hostsim::WritePlayer(folder.Path(), kPlayer, r);
    folder.Put("NODE1.DAT", "BBSTYPE LOCAL\r\n");
    folder.Put("INFO.1", HandOffText(kPlayer, 1, 38400, 60, 3));
    day.dayStamp = kiv::hostsim::ReadDay(folder.Path());
    day.secondsLeft = 600;
    day.questState[9] = 9;
    own.PutDay(kPlayer, day);
    // Chickens that creep a step or two a turn: no race ends within a minute.
    for (int k = 1; k <= kiv::bar::kChickens; ++k) {
      chickens[k].name = "Hen" + std::to_string(k);
      chickens[k].wins = static_cast<int16_t>(k);
      chickens[k].losses = static_cast<int16_t>(2 * k);
      chickens[k].speed = 1;
      chickens[k].power = 4;
      chickens[k].stamina = 10;
    }
    const auto bytes = kiv::bar::EncodeChickens(chickens);
    own.bin.Put("kivmcr.dat", std::string(bytes.begin(), bytes.end()));
  }
  TempFolder folder;
  OwnBar own;
  kiv::bar::BarPlayerRecord day;
  kiv::bar::Chickens chickens{};
};

bool IsDarro(uint8_t ch, const PcColour&) { return ch == 224; }

// The bet and the race: 100 on racer 1, and the caller is on the race screen
// with its field named.
::testing::AssertionResult ToARace(KivProcess& kiv, TwoScreens& screens) {
  const std::string walk = WalkInto(screens.caller, 67, 20, ChickenTrack);
  if (walk.empty()) return ::testing::AssertionFailure() << "the track cannot be reached";
  kiv.SendCaller(walk);
  if (!screens.CallerShows(22, "Welcome to the Mutant Chicken Races!")) return ::testing::AssertionFailure() << "no track";
  kiv.SendCaller(" ");
  if (!screens.CallerShows(22, "[R]ace/Bet")) return ::testing::AssertionFailure() << "no track menu";
  kiv.SendCaller("R");
  if (!screens.CallerShows(22, "Bet? [N]:")) return ::testing::AssertionFailure() << "no bet prompt";
  kiv.SendCaller("Y");
  if (!screens.CallerShows(22, "Which chicken?")) return ::testing::AssertionFailure() << "no chicken choice";
  kiv.SendCaller(" ");
  if (!screens.CallerShows(22, "[1]")) return ::testing::AssertionFailure() << "no field to choose from";
  kiv.SendCaller("1");
  if (!screens.CallerShows(22, "(1,000 max):")) return ::testing::AssertionFailure() << "no bet amount";
  kiv.SendCaller("100\r");
  // Racer 1's name at (10, 10) is written only on the race screen; the end
  // comes in the first turns, long before a field this slow can finish.
  if (!screens.CallerShows(10, "Hen")) return ::testing::AssertionFailure() << "no race";
  return ::testing::AssertionSuccess();
}

// Takes the caller to the place; false (with the reason) when it cannot.
::testing::AssertionResult GoTo(Place place, KivProcess& kiv, TwoScreens& screens) {
  if (place == Place::Floor) return ::testing::AssertionSuccess();
  if (place == Place::Race) return ToARace(kiv, screens);
  const bool fight = place == Place::Fight;
  const std::string walk = WalkInto(screens.caller, 67, 20, fight ? CellWanted(IsDarro) : CellWanted(TronTable));
  if (walk.empty()) return ::testing::AssertionFailure() << "the place cannot be reached";
  kiv.SendCaller(walk);
  if (fight) {
    if (!screens.CallerShows(22, "Talk to ")) return ::testing::AssertionFailure() << "no talk prompt";
    kiv.SendCaller("Y");
    if (!screens.CallerShows(22, "You will regret this, fool!")) return ::testing::AssertionFailure() << "no fight";
    kiv.SendCaller(" ");
    if (!screens.CallerShows(14, "Your Move...")) return ::testing::AssertionFailure() << "no move";
    kiv.SendCaller("F");  // the end comes while the shot flies
    if (!screens.CallerShows(14, "fires off a")) return ::testing::AssertionFailure() << "no shot";
    return ::testing::AssertionSuccess();
  }
  if (!screens.CallerShows(22, "Play Tron? [N]:")) return ::testing::AssertionFailure() << "no Tron table";
  kiv.SendCaller("Y");
  if (!screens.CallerShows(22, "(5,000 max):")) return ::testing::AssertionFailure() << "no stake prompt";
  if (place == Place::Editor) return ::testing::AssertionSuccess();
  kiv.SendCaller("100\r");
  if (!screens.CallerShows(11, "READY")) return ::testing::AssertionFailure() << "no countdown";
  return ::testing::AssertionSuccess();
}

class KivStopSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(KivStopSignals, TheOrderlyEndRunsAndAnUpLineGetsTheParting) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  SignalWorld world;
  KivProcess kiv = KivProcess::OnPty(world.folder.Path(), {"1", "--console=" + console.Path()},
                                     {"TERM=xterm-256color"}, world.own.Program());
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master());
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, "Welcome to the Kiv!"));
  ASSERT_TRUE(GoTo(GetParam().place, kiv, screens));

  ::kill(kiv.Pid(), GetParam().sig);
  std::string caller;
  EXPECT_EQ(kiv.Wait(kPatienceMs, nullptr, &caller), 0) << kiv.Errors();
  EXPECT_NE(caller.find(kTidyEnd), std::string::npos) << "the parting line reached the caller";
  EXPECT_EQ(kiv.Errors().find("Stopped by the system"), std::string::npos) << "the sysop's screen is a console";
  const kiv::host::PlayerRecord after = kiv::hostsim::ReadPlayer(world.folder.Path(), kPlayer);
  EXPECT_EQ(after.experience, 1) << "the record was written back";
  EXPECT_EQ(after.inPod, 0);
  const kiv::bar::BarPlayerRecord saved = world.own.Day(kPlayer);
  EXPECT_EQ(saved.dayStamp, world.day.dayStamp) << "the day was written back";
  EXPECT_GT(saved.secondsLeft, 0);
}

std::vector<SignalCase> AllCases() {
  std::vector<SignalCase> all;
  for (Place p : {Place::Floor, Place::Fight, Place::Duel, Place::Editor})
    for (int sig : {SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGTERM}) all.push_back({sig, p});
  return all;
}

std::string CaseName(const ::testing::TestParamInfo<SignalCase>& info) {
  static const char* const kPlaces[] = {"Floor", "Fight", "Duel", "Editor"};
  return std::string(kPlaces[static_cast<int>(info.param.place)]) + "_" + sigabbrev_np(info.param.sig);
}

INSTANTIATE_TEST_SUITE_P(Everywhere, KivStopSignals, ::testing::ValuesIn(AllCases()), CaseName);

// The caller hangs up while the fight's shot flies, the duel counts down or
// a race runs: the visit ends through the carrier-loss path with the day and
// the record written, a race's stake staying lost and the chickens' file
// whole. How long the end took is kept with the result (the limit itself
// is held on the test clock, in the scenario tests).
class KivHangUpInAPause : public ::testing::TestWithParam<Place> {};

TEST_P(KivHangUpInAPause, TheVisitEndsAndSavesBoth) {
  Pty console(80, 25);
  ASSERT_TRUE(console.Open());
  SignalWorld world;
  KivProcess kiv = KivProcess::OnPty(world.folder.Path(), {"1", "--console=" + console.Path()},
                                     {"TERM=xterm-256color"}, world.own.Program());
  ASSERT_TRUE(kiv.Started());
  TwoScreens screens(kiv.Master(), console.Master());
  ASSERT_TRUE(screens.CallerHas(67, 20, kFace)) << kiv.Errors();
  ASSERT_TRUE(screens.CallerShows(22, "Welcome to the Kiv!"));
  ASSERT_TRUE(GoTo(GetParam(), kiv, screens));
  const auto hungUp = std::chrono::steady_clock::now();
  kiv.CloseMaster();
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0) << kiv.Errors();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hungUp);
  RecordProperty("end_ms", static_cast<int>(ms.count()));
  EXPECT_EQ(kiv::hostsim::ReadPlayer(world.folder.Path(), kPlayer).experience, 1) << "the record was written back";
  EXPECT_EQ(world.own.Day(kPlayer).dayStamp, world.day.dayStamp) << "the day was written back";
  if (GetParam() != Place::Race) return;
  EXPECT_EQ(kiv::hostsim::ReadPlayer(world.folder.Path(), kPlayer).money, 9900) << "the stake went before the race";
  const std::string stored = ReadFile(world.own.bin.Path() + "/kivmcr.dat");
  ASSERT_EQ(stored.size(), kiv::bar::kChickenFileSize) << "kivmcr.dat is whole";
  std::array<uint8_t, kiv::bar::kChickenFileSize> b{};
  std::copy(stored.begin(), stored.end(), b.begin());
  const kiv::bar::Chickens after = kiv::bar::DecodeChickens(b);
  for (int k = 1; k <= kiv::bar::kChickens; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(after[k].name, world.chickens[k].name);
    EXPECT_EQ(after[k].wins, world.chickens[k].wins) << "an unfinished race counts for no one";
    EXPECT_EQ(after[k].losses, world.chickens[k].losses);
    EXPECT_EQ(after[k].speed, world.chickens[k].speed);
    EXPECT_EQ(after[k].power, world.chickens[k].power);
    EXPECT_EQ(after[k].stamina, world.chickens[k].stamina);
  }
}

INSTANTIATE_TEST_SUITE_P(Games, KivHangUpInAPause, ::testing::Values(Place::Fight, Place::Duel, Place::Race),
                         [](const auto& info) {
                           return std::string(info.param == Place::Fight  ? "Fight"
                                              : info.param == Place::Duel ? "Duel"
                                                                           : "Race");
                         });

}  // namespace
