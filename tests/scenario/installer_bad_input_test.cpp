// The installer against wrong folders, odd host files and every key code:
// the installer's own messages or a clear one, and no other module's line
// ever lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/DosFiles.h"
#include "support/InstallerWorld.h"
#include "support/ScreenHelpers.h"

using namespace kiv::test;
namespace fs = std::filesystem;

namespace {

constexpr char kMore = ' ';  // any key ends the MORE pause

// The keys of an install on the offered planet from the menu.
std::string Install(const std::string& folder) { return "i" + folder + "\ry"; }

TEST(InstallerBadInput, HostFoldersThatHoldNoPlanetsRaiseTheAlarmAndTrailingBlanksAreDropped) {
  struct Case {
    const char* what;
    std::string typed;  // after the world's folder
    bool found;
  } cases[] = {
      {"a folder that does not exist", "/nowhere", false},
      {"a file", "/PLANETS.DAT", false},
      {"trailing blanks", "   ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallerWorld w;
    if (!c.found) w.random.Script({{2000, 100}, {2000, 160}, {30, 23}, {20, 0}});
    const std::string keys = "i" + w.world + c.typed + "\r" + (c.found ? "y" + std::string(1, kMore) : std::string(1, kMore)) + "q";
    EXPECT_EQ(w.Run(keys), 0) << w.Log();
    EXPECT_EQ(w.Said("** CANNOT LOCATE PLANETS.DAT IN THAT DIR **"), !c.found) << w.Log();
    if (c.found) {
      EXPECT_EQ(w.InBin("KIVIGM.DAT"), w.world + "/\r\n16\r\n");
      EXPECT_TRUE(w.speaker.Tones().empty());
      continue;
    }
    // The alarm, from 150 Hz by steps of 25 up to 210 Hz and then around it,
    // 21 tones of 10 ms, then silence.
    std::vector<int> hertz;
    for (const auto& t : w.speaker.Tones()) {
      EXPECT_EQ(t.ms, 10);
      hertz.push_back(t.hertz);
    }
    std::vector<int> expected = {150, 175, 200, 225};
    while (expected.size() < 21) expected.push_back(expected.back() == 225 ? 200 : 225);
    EXPECT_EQ(hertz, expected);
    EXPECT_FALSE(w.speaker.Sounding());
    EXPECT_TRUE(w.random.Done());
    EXPECT_FALSE(fs::exists(w.bin + "KIVIGM.DAT"));
  }
}

// kivcfg installed deep in a sysop's tree: the stored folder is longer than
// the 60 columns of the field, and Enter on it keeps it whole.
TEST(InstallerBadInput, AStoredFolderLongerThanTheFieldIsKeptWholeOnEnter) {
  InstallerWorld w;
  const std::string longer = w.world + "-" + std::string(64, 'f');
  fs::create_directory_symlink(w.world, longer);
  w.PutInBin("KIVIGM.DAT", longer + "/\r\n16\r\n");
  EXPECT_EQ(w.Run("i\ry" + std::string(1, kMore) + "q"), 0) << w.Log();
  EXPECT_TRUE(w.Said("** DIR IS GOOD **")) << w.Log();
  EXPECT_EQ(w.InBin("KIVIGM.DAT"), longer + "/\r\n16\r\n");
  EXPECT_NE(w.List(16).find(w.BarLine()), std::string::npos) << w.List(16);
}

TEST(InstallerBadInput, AMailFolderThatTakesNoFilesEndsTheRunWithItsErrorAndHarmsNothing) {
  InstallerWorld w;
  fs::remove_all(w.world + "/MAIL");
  std::ofstream(w.world + "/MAIL") << "a file where the folder should be";
  EXPECT_EQ(w.Run(Install(w.world)), 5);
  EXPECT_TRUE(w.Said("Creating MAIL dir.")) << w.Log();
  EXPECT_TRUE(w.Said("ERROR 5 with file " + w.world + "/MAIL File access denied")) << w.Log();
  EXPECT_TRUE(w.Said("Runtime error 5"));
  EXPECT_EQ(ReadFile(w.world + "/MAIL"), "a file where the folder should be");
  EXPECT_FALSE(fs::exists(w.bin + "KIVIGM.DAT"));
}

TEST(InstallerBadInput, AnExistingMailFolderIsFoundInAnyCase) {
  InstallerWorld w;
  fs::rename(w.world + "/MAIL", w.world + "/mail");
  EXPECT_EQ(w.Run(Install(w.world) + kMore + "q"), 0) << w.Log();
  EXPECT_FALSE(w.Said("Creating MAIL dir."));
  EXPECT_FALSE(fs::exists(w.world + "/MAIL"));
  EXPECT_EQ(ReadFile(w.world + "/mail/IGM16.DAT"), w.BarLine() + "\r\n");
}

// The probe that the MAIL folder takes files uses a name of its own: a
// sysop's file of any name there stays, and the probe leaves nothing.
TEST(InstallerBadInput, TheMailFolderProbeLeavesTheSysopsFilesAlone) {
  InstallerWorld w;
  std::ofstream(w.world + "/MAIL/TEST.TST") << "the sysop's own";
  std::set<std::string> before;
  for (const auto& e : fs::directory_iterator(w.world + "/MAIL")) before.insert(e.path().filename());
  EXPECT_EQ(w.Run(Install(w.world) + kMore + "q"), 0) << w.Log();
  EXPECT_EQ(ReadFile(w.world + "/MAIL/TEST.TST"), "the sysop's own");
  std::set<std::string> after;
  for (const auto& e : fs::directory_iterator(w.world + "/MAIL")) after.insert(e.path().filename());
  before.insert("IGM16.DAT");
  EXPECT_EQ(after, before);
}

// The installer's files are rewritten through fresh temporary names: a
// link planted under the old temporary name is not written through.
TEST(InstallerBadInput, ALinkPlantedUnderATemporaryNameIsNotWrittenThrough) {
  struct Case {
    const char* planted;
    std::string (*keys)(const InstallerWorld&);
    const char* written;
  } cases[] = {
      {"KTIMELMT.TMP", [](const InstallerWorld&) { return std::string("s45\rq"); }, "KTIMELMT.DAT"},
      {"KIVIGM.TMP", [](const InstallerWorld& w) { return Install(w.world) + kMore + "q"; }, "KIVIGM.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planted);
    InstallerWorld w;
    std::ofstream(w.dir.File("target.txt")) << "keep";
    fs::create_symlink(w.dir.File("target.txt"), w.bin + c.planted);
    EXPECT_EQ(w.Run(c.keys(w)), 0) << w.Log();
    EXPECT_EQ(ReadFile(w.dir.File("target.txt")), "keep");
    EXPECT_TRUE(fs::exists(w.bin + c.written));
  }
}

TEST(InstallerBadInput, PlanetFilesOfNoneOfAPartialAndOfTooManyRecords) {
  {
    SCOPED_TRACE("no records");
    InstallerWorld w;
    std::ofstream(w.world + "/PLANETS.DAT", std::ios::trunc);
    EXPECT_EQ(w.Run(Install(w.world) + kMore + "q"), 0);
    EXPECT_TRUE(w.Said("There are no planets in PLANETS.DAT yet.")) << w.Log();
    EXPECT_FALSE(w.Said("Install to planet"));
  }
  {
    SCOPED_TRACE("three records and a part");
    InstallerWorld w(3);
    std::ofstream(w.world + "/PLANETS.DAT", std::ios::app | std::ios::binary) << std::string(100, 'x');
    EXPECT_EQ(w.Run("i" + w.world + "\rd9\rnq"), 0);
    EXPECT_TRUE(w.Said("Install to planet #3?  (Drift Nine)")) << w.Log();
    EXPECT_TRUE(w.Said("(1 to 3, 0 to abort)"));
  }
  {
    SCOPED_TRACE("150 records");
    InstallerWorld w(100);
    std::ofstream(w.world + "/PLANETS.DAT", std::ios::app | std::ios::binary)
        << std::string(50 * kiv::installer::kPlanetRecordSize, '\0');
    EXPECT_EQ(w.Run("i" + w.world + "\rd100\ry" + kMore + "q"), 0) << w.Log();
    EXPECT_TRUE(w.Said("(1 to 100, 0 to abort)"));
    EXPECT_TRUE(w.Said("Install to planet #100?  (Outpost 100)"));
    EXPECT_EQ(w.List(100), w.BarLine() + "\r\n");
  }
}

TEST(InstallerBadInput, AStoredPlanetBeyondTheWorldIsHeldToItsLastPlanet) {
  InstallerWorld w;
  w.PutInBin("KIVIGM.DAT", w.world + "/\r\n300\r\n");
  EXPECT_EQ(w.Run("i\rn" "u\r\r" + std::string(1, kMore) + "q"), 0);
  EXPECT_TRUE(w.Said("Install to planet #20?  (Umber)")) << w.Log();
  EXPECT_TRUE(w.Said("the last planet installed on.  (Umber)"));
}

TEST(InstallerBadInput, ListsOfManyLinesLongLinesAndAnOpenLastLineKeepEveryOtherModule) {
  std::string twenty;
  for (int i = 1; i <= 20; ++i) twenty += "Game " + std::to_string(i) + "|/bbs/g" + std::to_string(i) + "\r\n";
  const std::string longA = "Long A|/bbs/" + std::string(1000, 'a') + "\r\n";
  const std::string longB = "Long B|/bbs/" + std::string(1000, 'b') + "\n";  // LF alone, kept so
  {
    SCOPED_TRACE("twenty lines: full");
    InstallerWorld w;
    w.PutList(16, twenty);
    EXPECT_EQ(w.Run(Install(w.world) + kMore + "0\rq"), 0);
    EXPECT_TRUE(w.Said("One small problem.")) << w.Log();
    EXPECT_EQ(w.List(16), twenty);
  }
  {
    SCOPED_TRACE("long lines around the bar");
    InstallerWorld w;
    w.PutList(16, longA + w.BarLine() + "\r\n" + longB);
    EXPECT_EQ(w.Run("u" + w.world + "\r\r" + kMore + "q"), 0);
    EXPECT_EQ(w.List(16), longA + longB);
  }
  {
    SCOPED_TRACE("a last line without its line end");
    InstallerWorld w;
    w.PutList(16, longA + "Open|/bbs/open");
    EXPECT_EQ(w.Run(Install(w.world) + kMore + "q"), 0);
    EXPECT_EQ(w.List(16), longA + "Open|/bbs/open\r\n" + w.BarLine() + "\r\n");
  }
}

TEST(InstallerBadInput, AFolderWithABarInItsNameIsNotWrittenIntoAList) {
  InstallerWorld w(20, "odd|name");
  EXPECT_EQ(w.Run("i" + std::string(1, kMore) + "q"), 0);
  EXPECT_TRUE(w.Said("The folder of this installer has a | or a control character in its")) << w.Log();
  EXPECT_FALSE(w.Said("Directory :"));
  EXPECT_FALSE(fs::exists(w.ListPath(16)));
}

TEST(InstallerBadInput, APlanetFileHeldByAnotherNodeIsReportedAfterThreeSeconds) {
  InstallerWorld w;
  int held = -1;
  ASSERT_EQ(w.files.Open(w.world + "/PLANETS.DAT", kiv::platform::openmode::kReadWrite | kiv::platform::openmode::kDenyAll,
                         &held),
            0);
  const auto start = w.clock.inner.Now().Hundredths();
  EXPECT_EQ(w.Run(Install(w.world)), 0);
  EXPECT_GE(w.clock.inner.Now().Hundredths() - start, 300);
  EXPECT_NE(ScreenText(w.screen).find("ERROR 5 with file RESETTING PLANETS.DAT"), std::string::npos)
      << ScreenText(w.screen);
  EXPECT_NE(ReadFile(w.dir.File("ERROR.LOG")).find("RESETTING PLANETS.DAT"), std::string::npos);
  w.files.Close(held);
}

// Every code at every prompt: choices ignore what they do not offer, the
// editors take what they are given, and nothing breaks or is lost.
TEST(InstallerBadInput, EveryKeyCodeAtEveryPrompt) {
  std::string all, noise;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  // At a choice: everything that chooses nothing (0 takes the next code
  // as its scan code, so it goes last, before a code of no meaning).
  for (int c = 1; c < 256; ++c)
    if (c != '\r' && std::string("iusqydnIUSQYDN").find(static_cast<char>(c)) == std::string::npos)
      noise.push_back(static_cast<char>(c));
  noise += std::string("\0\x01", 2);
  // In a field: everything but Enter and Escape, which end the edit.
  std::string typed;
  for (char c : all)
    if (c != '\r' && c != 27) typed.push_back(c);
  const std::string others = "Other|/bbs/other *\r\n";
  InstallerWorld w;
  w.PutList(16, others);
  w.PutInBin("KTIMELMT.DAT", "30\r\n");
  const std::string keys = noise + "i" + typed + "\r" + all.substr(0, 1) + kMore + noise + "i" + w.world + "\r" + noise +
                           "d" + typed + "\r" + noise + "u" + w.world + "\r" + typed + "\r" + noise + "s" + typed +
                           "\r" + noise + "q";
  EXPECT_EQ(w.Run(keys), 0) << w.Log();
  EXPECT_EQ(w.List(16), others);
  const int limit = std::stoi(w.InBin("KTIMELMT.DAT"));
  EXPECT_TRUE(w.InBin("KTIMELMT.DAT") == "30\r\n" || (limit >= 1 && limit <= 99)) << w.InBin("KTIMELMT.DAT");
  EXPECT_TRUE(w.Said("CANNOT LOCATE")) << "the typed codes named no folder";
  EXPECT_TRUE(w.Said("Buh-bye."));
}

}  // namespace
