// The built kivstat as a sysop or a cron job runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/CallerScreen.h"
#include "support/StatsState.h"

namespace fs = std::filesystem;
using kiv::test::ReadFile;
using kiv::test::TempFolder;

namespace {

// The code stays -1 when the status shows no normal exit, so it cannot be taken for a real exit
// code. The two streams are kept apart so that a test can demand that one of them is empty.
struct Ran {
  int code = -1;
  std::string out, err;
};

// Every test starts from the same bar day: two visitors on host day 3, one of them with markup in
// the name to show where a page escapes it. Stat runs the program and gathers what it left.
class Kivstat : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.day = 3;
    s_.Player(1, "Zed Quill");
    s_.Player(2, "<b>Podded</b>", /*inPod=*/true);
    s_.Visit(1, 598, 3);
    s_.Visit(2, 60, 3);
    // The entry is chosen by player number: 1 is Zed Quill, whose row in the table then reads
    // "Regular2 4".
    s_.players[1].questState[2] = 4;
    s_.chickens[4].wins = 8;  // Cleo leads
    // Has to come last: the lines above change the state in memory, and this puts it into the two
    // folders kivstat reads.
    s_.Write(state_, world_);
  }
  // The built kivstat with these arguments after the two folders.
  Ran Stat(const std::string& args) {
    // The arguments go to the shell as they are, so one string can hold several options, and a
    // test quotes its own paths. Both outputs go to out_, not site_, so they do not disturb the
    // counts of published files.
    const std::string cmd = "'" KIV_BIN_DIR "/kivstat' --state '" + state_.Path() + "' --world '" + world_.Path() + "' " +
                            args + " >'" + out_.File("out") + "' 2>'" + out_.File("err") + "' </dev/null";
    Ran r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = out_.Get("out");
    r.err = out_.Get("err");
    return r;
  }
  TempFolder state_, world_, out_, site_;
  kiv::test::StatsState s_;
};

}  // namespace

TEST_F(Kivstat, PrintsTodaysBarAsATable) {
  const Ran r = Stat("");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Finding the text at position 0 means the output starts with it; the rest of that first line is
  // left unchecked.
  EXPECT_EQ(r.out.rfind("The Kiv, host day 3, ", 0), 0u) << r.out;
  // Searched for as one text, so the order of the rows and the width of the columns count too. The
  // plain table shows the name with its angle brackets as they are.
  EXPECT_NE(r.out.find("\nToday's visitors: 2\n"
                       "   No  Name                        Seconds  Pod  Quests\n"
                       "    1  Zed Quill                       598  no   Regular2 4\n"
                       "    2  <b>Podded</b>                    60  yes  -\n"),
            std::string::npos)
      << r.out;
  // Ending the text with the start of the next row shows that Boris follows Cleo directly.
  EXPECT_NE(r.out.find("\n  Cleo           8       0      2-1      5      6       0\n  Boris"), std::string::npos)
      << r.out;
}

TEST_F(Kivstat, PrintsTheSameAsJson) {
  const Ran r = Stat("--json");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["hostDay"], 3);
  // Stops the test here if the count is wrong, because entry 1 is read next.
  ASSERT_EQ(j["visitors"].size(), 2u);
  EXPECT_EQ(j["visitors"][1]["name"], "<b>Podded</b>");
  EXPECT_EQ(j["visitors"][1]["inPod"], true);
  EXPECT_EQ(j["chickens"][0]["name"], "Cleo");
}

TEST_F(Kivstat, WritesTheBulletinAndThePageQuietly) {
  const std::string ans = site_.File("kiv.ans"), html = site_.File("kiv.html"), utf = site_.File("kivu.ans");
  Ran r = Stat("--ansi '" + ans + "' --html '" + html + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The same bulletin once more in the other encoding, under another name, so that the two can be
  // compared.
  r = Stat("--ansi '" + utf + "' --utf8");
  EXPECT_EQ(r.code, 0) << r.err;
  // Each file is decoded in its own encoding and must give the same screen. The rule on row 16 is
  // compared as CP437 bytes for both, since the screen hands its rows back in that form.
  for (auto [file, bytes] :
       {std::pair{ans, kiv::test::CallerScreen::Bytes::Cp437}, {utf, kiv::test::CallerScreen::Bytes::Utf8}}) {
    kiv::test::CallerScreen screen(bytes);
    screen.Feed(ReadFile(file));
    EXPECT_EQ(screen.RowTrimmed(6), "   1 Cleo                            8       0      2-1       5       6       0");
    EXPECT_EQ(screen.RowTrimmed(16), std::string(79, '\xC4'));
    EXPECT_EQ(screen.RowTrimmed(18), " Today's visitors: 2   (host day 3)");
    EXPECT_EQ(screen.CursorRow(), 19);
  }
  EXPECT_NE(ReadFile(html).find("&lt;b&gt;Podded&lt;/b&gt;"), std::string::npos);
  // The three are kiv.ans, kivu.ans and kiv.html.
  EXPECT_EQ(std::distance(fs::directory_iterator(site_.Path()), {}), 3);  // no temporary file left
}

TEST_F(Kivstat, ADamagedTableIsExitOneAndLeavesThePagesAsTheyWere) {
  site_.Put("kiv.html", "yesterday's page");
  // 100 bytes cannot be a whole table, which takes 2660; the message has to name both numbers.
  state_.Put("kivmcr.dat", std::string(100, 'x'));
  const Ran r = Stat("--html '" + site_.File("kiv.html") + "' --ansi '" + site_.File("kiv.ans") + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "kivstat: " + state_.File("kivmcr.dat") + " is damaged: it holds 100 bytes, a whole table 2660\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(site_.Get("kiv.html"), "yesterday's page");
  // The bulletin is not even begun: the damage is found before either page is written. The old
  // page stays as the folder's one file.
  EXPECT_FALSE(site_.Has("kiv.ans"));
  EXPECT_EQ(std::distance(fs::directory_iterator(site_.Path()), {}), 1);
}

TEST_F(Kivstat, WrongArgumentsAndAnUnwritablePlaceAreExitOne) {
  struct Case {
    std::string args, err;
  } cases[] = {
      {"--frobnicate", "kivstat: unknown option --frobnicate\nusage: kivstat"},
      {"--html", "kivstat: --html needs a value\nusage: kivstat"},
      {"--utf8", "kivstat: --utf8 goes with --ansi FILE\nusage: kivstat"},
      {"--html '" + site_.File("no/such/folder/kiv.html") + "'",
       "kivstat: cannot write " + site_.File("no/such/folder/kiv.html") + ": Path not found (error 3)\n"},
  };
  for (const auto& c : cases) {
    const Ran r = Stat(c.args);
    EXPECT_EQ(r.code, 1) << c.args;
    // Only the beginning is compared, as long as the expected text, because the usage goes on
    // after its first words.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
  }
  const Ran help = Stat("--help");
  EXPECT_EQ(help.code, 0);
  // Asked for, the usage goes to standard output with code 0; after a wrong argument it goes to
  // the error stream with code 1.
  EXPECT_EQ(help.out.rfind("usage: kivstat", 0), 0u);
}

// Installed, kivstat reads the shipped data under the prefix and the
// bar's tables in the state folder, also when started through a link.
TEST_F(Kivstat, InstalledItReadsTheStateFolderAndTheDataUnderThePrefix) {
  const std::string dest = site_.File("root"), state = dest + "/var/games/kiv";
  const std::string install = "DESTDIR='" + dest + "' PREFIX=/usr sh " KIV_SOURCE_DIR "/scripts/install.sh install " +
                              KIV_BIN_DIR " >/dev/null 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0);
  EXPECT_TRUE(fs::is_regular_file(dest + "/usr/games/kivstat"));
  // The link lies outside the installed tree, so kivstat finds its data only if it follows the
  // link to its real place.
  fs::create_symlink(dest + "/usr/games/kivstat", site_.File("kivstat"));
  // No --world is given: the run starts inside the world's folder instead, and host day 3 in the
  // result comes from there.
  const std::string run = "cd '" + world_.Path() + "' && '" + site_.File("kivstat") + "' --state '" + state +
                          "' --json >'" + out_.File("out") + "' 2>'" + out_.File("err") + "'";
  ASSERT_EQ(std::system(run.c_str()), 0) << out_.Get("err");
  const auto j = nlohmann::json::parse(out_.Get("out"));
  EXPECT_EQ(j["hostDay"], 3);
  EXPECT_TRUE(j["visitors"].empty());  // the new state folder has had no visit
  // The ten chickens are listed although the new state folder has seen no visit.
  EXPECT_EQ(j["chickens"].size(), 10u);

  // With -l man takes the page from the given path and not from the system's own pages; the fixed
  // width keeps the layout independent of the terminal.
  const std::string man =
      "MANWIDTH=80 man -l '" + dest + "/usr/share/man/man6/kivstat.6' >'" + out_.File("man") + "' 2>&1";
  EXPECT_EQ(std::system(man.c_str()), 0);
  for (const char* part : {"NAME", "SYNOPSIS", "EXIT STATUS", "SEE ALSO"})
    EXPECT_NE(out_.Get("man").find(part), std::string::npos) << part;
}
