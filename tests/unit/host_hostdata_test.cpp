/*
 * Runs the host file loaders on a temporary folder and checks what they leave in memory, on disk
 * and on the screen. Each test builds its own world, removes or rewrites a file where it needs a
 * failure, then calls a loader. Loads that should end the program go through EndCode, which hands
 * back the exit code for comparison.
 */
#include <gtest/gtest.h>

#include "host/HostData.h"
#include "files/SharedFiles.h"
#include "platform/ExitChain.h"
#include "support/ScreenHelpers.h"
#include "support/HostKit.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "kit/Kit.h"
#include "term/Output.h"
#include "HostSim.h"

namespace {

using kiv::host::HostData;

struct World : kiv::test::HostKit {
  explicit World(int players = 3) : HostKit(players) {}
  std::string Path(const char* name) const { return dir.Path() + "/" + name; }
};

TEST(HostData, RosterHoldsOneEntryPerRecordAndCallerRoundTrips) {
  World w(3);
  w.data.LoadCaller(2);
  w.data.Caller().money = 4242;
  w.data.LoadRoster();  // writes the caller back first
  EXPECT_EQ(w.data.Players().count, 3);
  EXPECT_EQ(w.data.Players().entry[2].name, w.data.Caller().name);
  // No StoreCaller was called, so 4242 can only have reached the disk through LoadRoster.
  EXPECT_EQ(kiv::hostsim::ReadPlayer(w.dir.Path(), 2).money, 4242);
  // Bytes the bar has no name for go back as they came.
  auto before = kiv::hostsim::ReadPlayer(w.dir.Path(), 3).raw;
  w.data.LoadCaller(3);
  w.data.StoreCaller(3);
  EXPECT_EQ(kiv::hostsim::ReadPlayer(w.dir.Path(), 3).raw, before);
}

TEST(HostData, PlayerNumberZeroReadsTheRosterWithoutWriting) {
  World w(2);
  auto before = kiv::hostsim::ReadPlayer(w.dir.Path(), 1).raw;
  // No caller has been loaded, so there is no record to write back first.
  w.data.LoadRoster();
  EXPECT_EQ(w.data.Players().count, 2);
  EXPECT_EQ(kiv::hostsim::ReadPlayer(w.dir.Path(), 1).raw, before);
}

TEST(HostData, MissingTraderFileEndsWithCodeOneOnTheLocalScreen) {
  World w;
  std::remove(w.Path("TRADER.DAT").c_str());
  EXPECT_EQ(w.EndCode([&] { w.data.LoadCaller(1); }), 1);
  EXPECT_NE(w.Screen().find("TRADER.DAT not found!"), std::string::npos);
  EXPECT_NE(w.Screen().find("Halting!"), std::string::npos);
}

TEST(HostData, RecordPastTheEndOfTheFileIsAReadError) {
  World w(2);
  // With two records, number 5 lies past the end; the code is 0 here, against 1 for a missing
  // file.
  EXPECT_EQ(w.EndCode([&] { w.data.LoadCaller(5); }), 0);
  EXPECT_NE(w.Screen().find("An error occurred reading TRADER.DAT!"), std::string::npos);
  // Nothing read, so nothing is ever written back.
  w.data.StoreCaller(5);
  // Storing record 5 would have lengthened the file, so a count of 2 shows that nothing was
  // written.
  EXPECT_EQ(kiv::hostsim::PlayerCount(w.dir.Path()), 2);
}

TEST(HostData, PlanetNamesStopAtOneHundred) {
  World w;
  {
    kiv::host::PlanetRecord p;
    std::vector<uint8_t> all;
    // Twenty records more than the table takes; it counts from 1, so entry 100 is the last one
    // filled.
    for (int i = 1; i <= 120; ++i) {
      p.name = "Planet " + std::to_string(i);
      auto b = p.Encode();
      all.insert(all.end(), b.begin(), b.end());
    }
    FILE* f = std::fopen(w.Path("PLANETS.DAT").c_str(), "wb");
    std::fwrite(all.data(), 1, all.size(), f);
    // Closing flushes the buffered bytes; LoadPlanets could otherwise find a short file.
    std::fclose(f);
  }
  w.data.LoadPlanets();
  EXPECT_EQ(w.data.Planets().count, 100);
  EXPECT_EQ(w.data.Planets().name[100], "Planet 100");
}

TEST(HostData, MissingGameFileShowsTheExcuseScreen) {
  World w;
  std::remove(w.Path("GAME.DAT").c_str());
  // The keys are queued beforehand because nothing can type while EndCode is running.
  w.tp.keyboard.PushText("xx");
  EXPECT_EQ(w.EndCode([&] { w.data.LoadGame(); }), 0);
  std::string text = w.Screen();
  EXPECT_NE(text.find("EXCUSE ME!"), std::string::npos);
  EXPECT_NE(text.find("Thats life."), std::string::npos);
}

}  // namespace
