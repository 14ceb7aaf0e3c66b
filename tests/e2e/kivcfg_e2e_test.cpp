// The built kivcfg on a pseudo-terminal, as the sysop runs it: the terminal
// it draws on is read back through the test terminal, the files it leaves
// in the host's world and in its own folder are read back from the disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "HostSim.h"
#include "e2e/KivProcess.h"
#include "support/CallerScreen.h"
#include "support/TempFolder.h"

using namespace kiv::test;
namespace fs = std::filesystem;

namespace {

// Bounds a wait rather than setting a delay: ReadUntil returns as soon as its text is there, and
// only a failing test spends the whole time.
constexpr int kPatienceMs = 20000;  // generous: the sanitizers slow the start
using Clock = std::chrono::steady_clock;
// The name half of the bar's line in a planet's list; BarLine puts the separator and the command
// behind it. Lists are compared byte for byte, so this must match what kivcfg writes.
const std::string kMark = "`#T`9he `#K`9iv";

// The terminal is the PC's 80 x 25; the program follows a size change at
// its next redraw, so setting it just after the start is in time.
KivProcess SizedTerminal(KivProcess p) {
  // Zeroed first, so the pixel sizes that are not set here reach the ioctl as 0.
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ::ioctl(p.Master(), TIOCSWINSZ, &ws);
  return p;
}

// A bar folder holding the installer (and, when asked, the bar) beside a
// host world of 20 planets.
struct Site {
  // The bar folder must exist before Place links a program into it. No list is put on a planet
  // here; a test that needs one calls PutList before it starts kivcfg.
  explicit Site(bool withBar = false) {
    fs::create_directories(bin);
    Place("kivcfg");
    if (withBar) {
      Place("kiv");
      kiv::hostsim::InstallBarFiles(std::string(KIV_SOURCE_DIR) + "/data", bin);
    }
    kiv::hostsim::MakeWorld(world);
  }
  // The built program in the bar folder: its own folder is where it works.
  void Place(const std::string& program) const {
    const fs::path from = fs::path(KIV_BIN_DIR) / program, to = fs::path(bin) / program;
    std::error_code ec;
    // A hard link costs no copy of the binary and, unlike a symbolic link, has no target path
    // leading back to the build folder. It fails when the temporary folder is on another file
    // system, and then the copy below takes over.
    fs::create_hard_link(from, to, ec);
    if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  }
  // The planet number goes in without padding: planet 16 gives MAIL/IGM16.DAT under the world. The
  // extension BAK names the copy that an uninstall works with.
  std::string ListPath(int planet, const char* ext = "DAT") const {
    return world + "/MAIL/IGM" + std::to_string(planet) + "." + ext;
  }
  std::string List(int planet) const { return ReadFile(ListPath(planet)); }
  // Binary mode keeps the CR LF pairs as given. The unnamed stream dies at the end of the
  // statement, so the file is flushed and closed before kivcfg is started on it.
  void PutList(int planet, const std::string& text) const { std::ofstream(ListPath(planet), std::ios::binary) << text; }
  // The line has no line end; a caller adds CR LF when it stands in a list. It depends on the
  // temporary folder, so it differs from one Site to the next.
  std::string BarLine() const { return kMark + "|" + bin + "/kiv *"; }
  // Marks one of the planet's twenty IGM places as used.
  void UsePlace(int planet) const {
    // Opening for reading as well as writing keeps the file's contents; with out alone the stream
    // would cut PLANETS.DAT to nothing.
    std::fstream f(world + "/PLANETS.DAT", std::ios::binary | std::ios::in | std::ios::out);
    // Planets count from 1 and their records are 2269 bytes apart. For planet 16 the byte is at 15
    // * 2269 + 1198 = 35233.
    f.seekp((planet - 1) * 2269 + 1191 + 7);
    f.put('\x03');
  }
  std::string InBin(const std::string& name) const { return ReadFile(bin + "/" + name); }

  // Must stay declared before bin and world: members are initialised in the order of declaration,
  // and both paths are made from root.
  TempFolder root;
  const std::string bin = root.File("bin");
  const std::string world = root.File("world");
};

// kivcfg running on its own terminal.
class Kivcfg {
 public:
  // `controlling` false: a terminal that sends no SIGHUP when it hangs up.
  explicit Kivcfg(const Site& site, const std::vector<std::string>& args = {}, bool controlling = true)
      : Kivcfg(site.root.Path(), site.bin + "/kivcfg", args, controlling) {}
  // The constructor above ends here with the site's own program. Tests of an installed kivcfg call
  // this one directly, as does the test that runs kivcfg through setpriv, where the program is
  // setpriv and kivcfg is one of the arguments.
  Kivcfg(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
         bool controlling = true)
      : p_(SizedTerminal(KivProcess::OnPty(folder, args, {"TERM=xterm-256color"}, program, controlling))) {}

  // Reads the terminal until the row the cursor is on (where the program
  // waits for its key) holds `prompt`.
  bool At(const std::string& prompt) {
    // Looking at the cursor's row alone keeps an old prompt elsewhere on the screen from counting.
    // A prompt still under the cursor counts at once, without reading, so after sending keys a
    // test should wait for a different prompt before it relies on their effect.
    return ReadUntil([&] { return screen_.RowText(screen_.CursorRow()).find(prompt) != std::string::npos; });
  }
  // Reads until any row holds `text`.
  bool Shows(const std::string& text) {
    return ReadUntil([&] { return !Row(text).empty(); });
  }
  // Gives the topmost row that holds the text, without its padding, or an empty string when there
  // is none; hence the comparisons with "". It reads nothing from the terminal, so an At must
  // first have brought the screen up to date.
  std::string Row(const std::string& text) const {
    for (int r = 1; r <= CallerScreen::kRows; ++r)
      if (screen_.RowText(r).find(text) != std::string::npos) return screen_.RowTrimmed(r);
    return "";
  }
  // Each row ends in a newline, empty rows too, so a message of several rows can be searched for
  // as one text. Otherwise it serves to show the screen when an assertion fails.
  std::string Screen() const {
    std::string all;
    for (int r = 1; r <= CallerScreen::kRows; ++r) all += screen_.RowTrimmed(r) + "\n";
    return all;
  }
  // Sends without waiting for an answer. Enter is "\r", as a terminal sends it.
  void Keys(const std::string& keys) { p_.SendCaller(keys); }
  // At the menu: Q, and the exit code.
  std::optional<int> Quit() {
    // Without the menu there is no exit code to report. The empty optional differs from 0, so
    // EXPECT_EQ(cfg.Quit(), 0) fails in that case too.
    if (!At("Yes master?")) return std::nullopt;
    Keys("q");
    return p_.Wait(kPatienceMs);
  }
  // The raw bytes since the start, including those that leave nothing on the screen, such as the
  // bell.
  const std::string& Received() const { return received_; }
  std::optional<int> HangUp() {
    // Closing the master end is what hangs the terminal up. No key is sent, so the exit code tells
    // how the program took the loss of its terminal.
    p_.CloseMaster();
    return p_.Wait(kPatienceMs);
  }

  // The usual road into a planet's list: the menu's key, the host folder.
  bool Into(const std::string& key, const std::string& world) {
    // Returns once the folder is typed, not when kivcfg has judged it. The caller waits for what
    // comes next: "Your choice." or "Which planet #" for a good folder, "[MORE]" for a bad one.
    if (!At("Yes master?")) return false;
    Keys(key);
    if (!At("Directory :")) return false;
    Keys(world + "\r");
    return true;
  }

 private:
  template <typename Done>
  bool ReadUntil(Done done) {
    // One deadline for the whole wait; output that keeps coming without the wanted text does not
    // extend it.
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    // The condition is tested before the first read, so text that an earlier wait already took in
    // is found without any new output.
    while (!done()) {
      if (Clock::now() > end) return false;
      const std::string got = p_.ReadCaller(50);
      // Every piece goes both ways: into the raw record and through the screen, which keeps only
      // what is still visible.
      received_ += got;
      screen_.Feed(got);
    }
    return true;
  }

  KivProcess p_;
  CallerScreen screen_{CallerScreen::Bytes::Utf8};
  std::string received_;
};

TEST(Kivcfg, EnterAtTheMenuInstallsOnTheOfferedPlanetAndAListOfItsOwnHoldsOnlyTheBar) {
  Site site;
  Kivcfg cfg(site);
  ASSERT_TRUE(cfg.At("Yes master? [I] :")) << cfg.Screen();
  EXPECT_NE(cfg.Row("The Kiv Installer & Such"), "");
  cfg.Keys("\r");
  ASSERT_TRUE(cfg.At("Directory :")) << cfg.Screen();
  cfg.Keys(site.world + "\r");
  ASSERT_TRUE(cfg.At("Your choice.  [Y] :")) << cfg.Screen();
  EXPECT_NE(cfg.Row("** DIR IS GOOD **"), "");
  // The whole row is compared, so the number, the name and the indent all count.
  EXPECT_EQ(cfg.Row("Install to planet"), "  Install to planet #16?  (Lanterne)");
  cfg.Keys("\r");
  ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
  EXPECT_NE(cfg.Row("WORLD INSTALLED."), "");
  EXPECT_NE(cfg.Row("play QORV and go to planet #16."), "");
  cfg.Keys(" ");
  EXPECT_EQ(cfg.Quit(), 0);
  EXPECT_EQ(site.List(16), site.BarLine() + "\r\n");
  // The folder was typed without a closing slash and is stored with one; the planet number follows
  // on its own line.
  EXPECT_EQ(site.InBin("KIVIGM.DAT"), site.world + "/\r\n16\r\n");
}

TEST(Kivcfg, APlanetTakesAnEighthModuleOnlyWhenItsPlacesAreFree) {
  std::string seven;
  for (int i = 1; i <= 7; ++i) seven += "Module " + std::to_string(i) + "|/bbs/m" + std::to_string(i) + "\r\n";
  for (const bool placeUsed : {false, true}) {
    SCOPED_TRACE(placeUsed ? "one place used" : "no place used");
    Site site;
    site.PutList(16, seven);
    if (placeUsed) site.UsePlace(16);
    Kivcfg cfg(site);
    ASSERT_TRUE(cfg.Into("i", site.world));
    ASSERT_TRUE(cfg.At("Your choice.")) << cfg.Screen();
    cfg.Keys("y");
    if (placeUsed) {
      ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
      EXPECT_NE(cfg.Row("One small problem.  You already have eight IGM's on"), "");
      // After the refusal kivcfg asks for another planet instead of going back to the menu, so the
      // 0 is needed before Quit can find its prompt.
      cfg.Keys(" ");
      ASSERT_TRUE(cfg.At("Which planet # my friend? (1 to 20, 0 to abort) :")) << cfg.Screen();
      cfg.Keys("0\r");
      EXPECT_EQ(site.List(16), seven);
    } else {
      ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
      EXPECT_NE(cfg.Row("WORLD INSTALLED."), "");
      cfg.Keys(" ");
      // The new line goes behind the other seven, which must stay byte for byte as they were.
      EXPECT_EQ(site.List(16), seven + site.BarLine() + "\r\n");
    }
    EXPECT_EQ(cfg.Quit(), 0);
  }
}

TEST(Kivcfg, InstallingTwiceIsRefusedAndLeavesTheSettingsAlone) {
  Site site;
  // Planet 16 already has the bar's line, exactly as this site's kivcfg would write it, so the
  // Enter at "Your choice." asks for a second copy.
  site.PutList(16, site.BarLine() + "\r\n");
  // Written by hand without the closing separator: a save would add it.
  const std::string settings = site.world + "\r\n16\r\n";
  std::ofstream(site.bin + "/KIVIGM.DAT", std::ios::binary) << settings;
  Kivcfg cfg(site);
  ASSERT_TRUE(cfg.Into("i", site.world));
  ASSERT_TRUE(cfg.At("Your choice.")) << cfg.Screen();
  cfg.Keys("\r");
  ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
  EXPECT_NE(cfg.Row("ERROR: An IGM with this name is already installed on this planet."), "");
  cfg.Keys(" ");
  EXPECT_EQ(cfg.Quit(), 0);
  EXPECT_EQ(site.InBin("KIVIGM.DAT"), settings);
  EXPECT_EQ(site.List(16), site.BarLine() + "\r\n");
}

// Each case uninstalls from planet 5 in a world of its own and compares the list left behind with
// the expected one.
TEST(Kivcfg, UninstallTakesOffTheBarsLinesOnly) {
  // "@" stands for the bar's line in the site's own folder.
  const std::string a = "Alpha Game|/bbs/alpha *\r\n", b = "Beta Game|/bbs/beta\r\n";
  struct Case {
    const char* what;
    std::string before;
    std::optional<std::string> after;  // nothing: the list is gone
    const char* says;
  };
  const Case cases[] = {
      {"the only IGM", "@", std::nullopt, "** Found a copy and removed it **"},
      {"one of three", a + "@" + b, a + b, "** Found a copy and removed it **"},
      {"not there", a + b, a + b, "ERROR : Sorry bud, that IGM is not installed on this planet."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Site site;
    std::string before = c.before;
    // The bar's line is known only once this case's Site exists, so the table carries a
    // placeholder. a + "@" + b becomes the Alpha line, the bar's line and the Beta line; the case
    // without an "@" stays as it is.
    if (const size_t at = before.find('@'); at != std::string::npos) before.replace(at, 1, site.BarLine() + "\r\n");
    site.PutList(5, before);
    // A stale copy must not stop the new uninstall, nor may its text end up in the list.
    std::ofstream(site.ListPath(5, "BAK")) << "left by an uninstall cut short";
    Kivcfg cfg(site);
    ASSERT_TRUE(cfg.Into("u", site.world));
    ASSERT_TRUE(cfg.At("Which planet #")) << cfg.Screen();
    // No settings are saved yet, and the planet offered is then 16, Lanterne. Typing 5 shows that
    // the removal follows the number typed and not the offer.
    EXPECT_NE(cfg.Row("the last planet installed on.  (Lanterne)"), "");
    cfg.Keys("5\r");
    ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
    EXPECT_NE(cfg.Row(c.says), "") << cfg.Screen();
    cfg.Keys(" ");
    EXPECT_EQ(cfg.Quit(), 0);
    // An empty optional stands for a list that must be gone, which is not the same as a list of no
    // bytes.
    if (c.after) {
      EXPECT_EQ(site.List(5), *c.after);
      // A list rewritten took the place of the old one by renaming the copy.
      if (before != *c.after) {
        // Not asked of the "not there" case: its list is not rewritten, so the stale copy may
        // still lie there.
        EXPECT_FALSE(fs::exists(site.ListPath(5, "BAK")));
      }
    } else {
      // The bar was the only line, so the file itself goes, and the stale copy with it.
      EXPECT_FALSE(fs::exists(site.ListPath(5)));
      EXPECT_FALSE(fs::exists(site.ListPath(5, "BAK")));
    }
  }
}

TEST(Kivcfg, UninstallFromAPlanetWithoutAListSaysSo) {
  Site site;
  Kivcfg cfg(site);
  ASSERT_TRUE(cfg.Into("u", site.world));
  ASSERT_TRUE(cfg.At("Which planet #")) << cfg.Screen();
  cfg.Keys("7\r");
  ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
  EXPECT_NE(cfg.Row("ERROR: There are no IGM's installed on that planet."), "");
  cfg.Keys(" ");
  EXPECT_EQ(cfg.Quit(), 0);
  // Looking for the list must not create it.
  EXPECT_FALSE(fs::exists(site.ListPath(7)));
}

// D at "Your choice." leads to the question for a number. The world has 20 planets, so 99 becomes
// 20 and is offered for confirmation, while 0 and -5 lead back to the menu.
TEST(Kivcfg, APlanetAboveTheCountIsTheLastPlanetAndNoughtOrBelowAborts) {
  Site site;
  Kivcfg cfg(site);
  ASSERT_TRUE(cfg.Into("i", site.world));
  ASSERT_TRUE(cfg.At("Your choice.")) << cfg.Screen();
  cfg.Keys("d");
  ASSERT_TRUE(cfg.At("Which planet #")) << cfg.Screen();
  cfg.Keys("99\r");
  ASSERT_TRUE(cfg.At("Your choice.")) << cfg.Screen();
  EXPECT_EQ(cfg.Row("Install to planet #20"), "  Install to planet #20?  (Umber)");
  for (const char* abort : {"0", "-5"}) {
    SCOPED_TRACE(abort);
    cfg.Keys("d");
    ASSERT_TRUE(cfg.At("Which planet #")) << cfg.Screen();
    cfg.Keys(std::string(abort) + "\r");
    ASSERT_TRUE(cfg.At("Yes master?")) << cfg.Screen();
    // The first round starts from the "Your choice." left by the 99. Its 0 ends at the menu, so
    // the road in is walked again for -5; after that the menu is where Quit has to start.
    if (std::string(abort) == "-5") break;
    ASSERT_TRUE(cfg.Into("i", site.world));
    ASSERT_TRUE(cfg.At("Your choice.")) << cfg.Screen();
  }
  EXPECT_EQ(cfg.Quit(), 0);
  // Planet 20 was offered but not confirmed, so it gets no list, and the settings are not saved
  // either.
  EXPECT_FALSE(fs::exists(site.world + "/MAIL/IGM20.DAT"));
  EXPECT_FALSE(fs::exists(site.bin + "/KIVIGM.DAT"));
}

// Each case writes a stored limit, types an answer and compares both the limit shown before and
// the file left after. With no file the limit shown is 10, and declining to change it still writes
// "10".
TEST(Kivcfg, TheTimeLimitIsSetOnlyFromOneMinuteUp) {
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nothing: no KTIMELMT.DAT yet
    const char* typed;
    const char* shown;
    std::string after;
  } cases[] = {
      {"45 is set", "10\r\n", "45", "Current Time Limit is: 10", "45\r\n"},
      {"0 keeps it", "30\r\n", "0", "Current Time Limit is: 30", "30\r\n"},
      {"-5 keeps it", "30\r\n", "-5", "Current Time Limit is: 30", "30\r\n"},
      {"a missing file is made", std::nullopt, "0", "Current Time Limit is: 10", "10\r\n"},
      // A stored limit wider than the field: Enter keeps it whole.
      {"Enter keeps 120", "120\r\n", "", "Current Time Limit is: 120", "120\r\n"},
      {"Enter keeps 1440", "1440\r\n", "", "Current Time Limit is: 1440", "1440\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Site site;
    if (c.before) std::ofstream(site.bin + "/KTIMELMT.DAT", std::ios::binary) << *c.before;
    Kivcfg cfg(site);
    ASSERT_TRUE(cfg.At("Yes master?")) << cfg.Screen();
    cfg.Keys("s");
    ASSERT_TRUE(cfg.At("Time Limit for TheKiv (99 Max, 0 to abort) :")) << cfg.Screen();
    EXPECT_NE(cfg.Row(c.shown), "");
    // For an empty answer this sends Enter alone, which accepts what the field offers.
    cfg.Keys(std::string(c.typed) + "\r");
    EXPECT_EQ(cfg.Quit(), 0);
    EXPECT_EQ(site.InBin("KTIMELMT.DAT"), c.after);
    // The file beside the settings that a save may go through must not be left over.
    EXPECT_FALSE(fs::exists(site.bin + "/KTIMELMT.TMP"));
  }
}

// The folder typed holds bin and world but no PLANETS.DAT of its own, so it exists and is still
// the wrong one.
TEST(Kivcfg, AFolderWithoutPlanetsRaisesTheAlarm) {
  Site site;
  Kivcfg cfg(site);
  ASSERT_TRUE(cfg.Into("i", site.root.Path()));  // the bar's folder, not the world
  ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
  EXPECT_NE(cfg.Row("** CANNOT LOCATE PLANETS.DAT IN THAT DIR **"), "");
  EXPECT_NE(cfg.Row("** THIS FILE IS CREATED THE 1ST TIME YOU USE **"), "");
  EXPECT_NE(cfg.Row("** QORVCFG.EXE.                              **"), "");
  // The bell leaves no mark on a row, so it is looked for in the raw output.
  EXPECT_NE(cfg.Received().find('\a'), std::string::npos) << "the terminal's bell";
  cfg.Keys(" ");
  EXPECT_EQ(cfg.Quit(), 0);
}

TEST(Kivcfg, AWorldWithoutAMailFolderGetsOne) {
  Site site;
  // Takes away the MAIL folder that came with the new world, so the install has to make it before
  // it can write a list.
  fs::remove_all(site.world + "/MAIL");
  Kivcfg cfg(site);
  ASSERT_TRUE(cfg.Into("i", site.world));
  ASSERT_TRUE(cfg.At("Your choice.")) << cfg.Screen();
  // The folder is made as soon as the world is accepted: the message already stands above the
  // question whether to install.
  EXPECT_NE(cfg.Row("Creating MAIL dir."), "");
  cfg.Keys("\r");
  ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
  cfg.Keys(" ");
  EXPECT_EQ(cfg.Quit(), 0);
  EXPECT_EQ(site.List(16), site.BarLine() + "\r\n");
}

// Each waiting place is reached with and without a controlling terminal. Both ways must end in
// exit code 0, so a hang-up counts as an ordinary end.
TEST(Kivcfg, ATerminalThatHangsUpEndsItWhereverItWaits) {
  struct Case {
    const char* where;
    std::string keys;
    const char* prompt;
  } cases[] = {
      {"the menu", "", "Yes master?"},
      {"the folder's field", "i", "Directory :"},
      {"the MORE pause", "i/nowhere\r", "[MORE]"},
  };
  // Without the signal the terminal's end of file (or EIO) is the hang-up.
  for (bool controlling : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.where) + (controlling ? "" : ", no SIGHUP"));
      Site site;
      Kivcfg cfg(site, {}, controlling);
      ASSERT_TRUE(cfg.At("Yes master?"));
      // "i/nowhere\r" goes out in one piece, the menu's key and the folder typed ahead. For the
      // menu case nothing is sent, and the prompt still under the cursor satisfies the next wait
      // at once.
      cfg.Keys(c.keys);
      ASSERT_TRUE(cfg.At(c.prompt)) << cfg.Screen();
      EXPECT_EQ(cfg.HangUp(), 0);
    }
}

TEST(Kivcfg, WithoutATerminalItSaysSoAndEnds) {
  Site site;
  const std::string err = site.root.File("err.txt");
  const int status =
      std::system(("cd " + site.root.Path() + " && ./bin/kivcfg </dev/null >/dev/null 2>" + err).c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so this has to stop the test before the
  // code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(ReadFile(err).find("kivcfg needs the sysop at a terminal"), std::string::npos);
}

// hostsim on its own terminal, playing the host game for one visit.
class HostGame {
 public:
  // Plays one visit of player 3 to the given planet, with the world as its folder. The planet's
  // list, as kivcfg left it, decides what hostsim can start.
  HostGame(const Site& site, int planet)
      : p_(SizedTerminal(KivProcess::OnPty(site.world,
                                           {"igm", "--world", site.world, "--planet", std::to_string(planet),
                                            "--player", "3", "--local"},
                                           {"TERM=xterm-256color"}, "hostsim"))) {}
  // Reads until the output so far or the screen holds one of the texts.
  bool ShowsAny(const std::vector<std::string>& texts) {
    // Looks in two places because each misses something: the raw output still holds text that was
    // painted over, and the screen joins text that arrived with cursor moves or colours inside it.
    // A text may be just a beginning: "[44:5" accepts any time from 44:50 to 44:59.
    const auto end = Clock::now() + std::chrono::milliseconds(kPatienceMs);
    auto seen = [&] {
      for (const auto& t : texts)
        if (received_.find(t) != std::string::npos || ScreenHas(t)) return true;
      return false;
    };
    while (!seen()) {
      if (Clock::now() > end) return false;
      const std::string got = p_.ReadCaller(50);
      received_ += got;
      screen_.Feed(got);
    }
    return true;
  }
  bool Shows(const std::string& text) { return ShowsAny({text}); }
  std::string Screen() const {
    std::string all;
    for (int r = 1; r <= CallerScreen::kRows; ++r) all += screen_.RowTrimmed(r) + "\n";
    return all;
  }
  bool ScreenHas(const std::string& text) const {
    for (int r = 1; r <= CallerScreen::kRows; ++r)
      if (screen_.RowText(r).find(text) != std::string::npos) return true;
    return false;
  }
  void Keys(const std::string& k) { p_.SendCaller(k); }
  std::optional<int> Wait() {
    std::string rest;
    // What the program prints while ending lands in rest and joins the raw record, so Received
    // holds the closing words once Wait is done. The screen is not fed with it and stays as last
    // read.
    auto code = p_.Wait(kPatienceMs, nullptr, &rest);
    received_ += rest;
    return code;
  }
  const std::string& Received() const { return received_; }

 private:
  KivProcess p_;
  CallerScreen screen_{CallerScreen::Bytes::Utf8};
  std::string received_;
};

TEST(Kivcfg, TheHostGameStartsTheInstalledBarWhichKeepsTheLimitSetAndUninstallEndsIt) {
  // The bar and its data files are needed too, because hostsim really starts the bar. The three
  // runs of kivcfg and hostsim below, and the last visit, share this one site and pass their
  // results on through its files.
  Site site(true);
  {
    Kivcfg cfg(site);
    ASSERT_TRUE(cfg.At("Yes master?"));
    cfg.Keys("s");
    ASSERT_TRUE(cfg.At("Time Limit for TheKiv")) << cfg.Screen();
    cfg.Keys("45\r");
    ASSERT_TRUE(cfg.Into("i", site.world));
    ASSERT_TRUE(cfg.At("Your choice.")) << cfg.Screen();
    cfg.Keys("d");
    ASSERT_TRUE(cfg.At("Which planet #")) << cfg.Screen();
    // A planet other than the offered 16, so that the offer made at the uninstall shows whether
    // this choice was stored.
    cfg.Keys("4\r");
    ASSERT_TRUE(cfg.At("Your choice.")) << cfg.Screen();
    cfg.Keys("y");
    ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
    cfg.Keys(" ");
    ASSERT_EQ(cfg.Quit(), 0);
  }
  {
    HostGame host(site, 4);
    ASSERT_TRUE(host.Shows("Welcome to the Kiv!  Make your move...")) << host.Received();
    EXPECT_TRUE(host.Shows("1) The Kiv"));
    // A new bar day of 45 minutes in the time box, a second or so of it gone.
    EXPECT_TRUE(host.ShowsAny({"[45:00]", "[44:5"})) << host.Screen();
    host.Keys("q");
    ASSERT_EQ(host.Wait(), 0) << host.Received();
    // hostsim prints this line after the bar has ended, so it can be looked for only after Wait
    // has collected the rest.
    EXPECT_NE(host.Received().find("The Kiv ended with exit code 0."), std::string::npos) << host.Received();
  }
  {
    Kivcfg cfg(site);
    ASSERT_TRUE(cfg.Into("u", site.world));
    ASSERT_TRUE(cfg.At("Which planet #")) << cfg.Screen();
    // Ostrava is planet 4. The Enter that follows accepts the offer, so no number is typed for the
    // uninstall.
    EXPECT_NE(cfg.Row("(Ostrava)"), "") << "the planet installed on is offered";
    cfg.Keys("\r");
    ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
    cfg.Keys(" ");
    ASSERT_EQ(cfg.Quit(), 0);
  }
  // The bar was the planet's only module, so hostsim has nothing to start and ends by itself; no
  // key is sent.
  HostGame after(site, 4);
  EXPECT_EQ(after.Wait(), 1);
  EXPECT_NE(after.Received().find("Planet 4 offers no IGMs."), std::string::npos) << after.Received();
}

// The installed kivcfg: its settings in the state folder, the IGM line
// naming the installed kiv, and a state folder it cannot write named before
// the host's list is touched.
TEST(KivcfgInstalled, TheLineNamesTheInstalledKivAndTheSettingsGoToTheStateFolder) {
  Site site;
  // DESTDIR puts the whole installation under the temporary folder: programs in stage/usr/games,
  // state in stage/var/games/kiv. Nothing outside it is written, and root is not needed.
  const std::string dest = site.root.File("stage"), state = dest + "/var/games/kiv";
  const int status = std::system(("DESTDIR=" + dest + " PREFIX=/usr sh " KIV_SOURCE_DIR "/scripts/install.sh install " +
                                  KIV_BIN_DIR + " >/dev/null")
                                     .c_str());
  ASSERT_EQ(status, 0);
  {
    Kivcfg cfg(site.root.Path(), dest + "/usr/games/kivcfg", {"--bar-dir=" + state});
    ASSERT_TRUE(cfg.Into("i", site.world)) << cfg.Screen();
    ASSERT_TRUE(cfg.At("Your choice.  [Y] :")) << cfg.Screen();
    cfg.Keys("\r");
    ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
    cfg.Keys(" ");
    ASSERT_TRUE(cfg.At("Yes master?")) << cfg.Screen();
    cfg.Keys("s");
    ASSERT_TRUE(cfg.At("Time Limit for TheKiv")) << cfg.Screen();
    cfg.Keys("25\r");
    EXPECT_EQ(cfg.Quit(), 0);
  }
  // The site's own bin holds a kivcfg as well, so this shows that the line follows the program
  // that ran.
  EXPECT_EQ(site.List(16), kMark + "|" + dest + "/usr/games/kiv *\r\n");
  EXPECT_EQ(ReadFile(state + "/KIVIGM.DAT"), site.world + "/\r\n16\r\n");
  EXPECT_EQ(ReadFile(state + "/KTIMELMT.DAT"), "25\r\n");
  // The settings must not also land beside the installed program, where an uninstalled kivcfg
  // keeps them.
  for (const char* f : {"KIVIGM.DAT", "KTIMELMT.DAT"}) EXPECT_FALSE(fs::exists(dest + "/usr/games/" + f)) << f;
}

TEST(KivcfgInstalled, AStateFolderItCannotWriteIsNamedBeforeAnythingIsWritten) {
  Site site;
  // A sysop who is not root, before a folder of root's (CI runs as root:
  // the other user is made with setpriv), and a folder not made yet.
  const bool asAnother = ::geteuid() == 0 && fs::exists("/usr/bin/setpriv");
  // The other user must be able to pass through the temporary folder to reach kivcfg and the
  // folder under test; otherwise the run would fail for a different reason than the one expected.
  fs::permissions(site.root.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  const std::string roots = site.root.File("roots"), missing = site.root.File("nosuch");
  fs::create_directories(roots);
  struct Case {
    std::string folder;
    const char* reason;
    bool another;
  } cases[] = {{missing, "No such file or directory", false}, {roots, "Permission denied", true}};
  for (const Case& c : cases) {
    if (c.another && !asAnother) continue;
    // Installing and setting the limit both end in a write to the bar's folder, so each must stop
    // right after its key, before a question is asked.
    for (const char* key : {"i", "s"}) {
      SCOPED_TRACE(c.folder + " " + key);
      std::vector<std::string> args = {"--bar-dir=" + c.folder};
      std::string program = site.bin + "/kivcfg";
      if (c.another) {
        // Builds setpriv's options, then kivcfg's path, then --bar-dir. The path has to be copied
        // in before program is overwritten below. Clearing the groups keeps root's extra groups
        // from granting access.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
        program = "/usr/bin/setpriv";
      }
      Kivcfg cfg(site.root.Path(), program, args);
      ASSERT_TRUE(cfg.At("Yes master?")) << cfg.Screen();
      cfg.Keys(key);
      ASSERT_TRUE(cfg.At("[MORE]")) << cfg.Screen();
      // Taken before the key that leaves the pause, and as one text, so the message is checked
      // across its rows, line breaks included.
      const std::string screen = cfg.Screen();
      EXPECT_NE(screen.find("  ERROR: kivcfg cannot write the bar's folder (" + std::string(c.reason) + "):\n  " +
                            c.folder + "/\n  Run kivcfg as a member of the folder's group (ls -ld shows it), or as "
                            "root.\n  Nothing was changed.\n"),
                std::string::npos)
          << screen;
      cfg.Keys(" ");
      EXPECT_EQ(cfg.Quit(), 0);
    }
  }
  EXPECT_FALSE(fs::exists(site.ListPath(16))) << "the host's list is not touched";
  // Reporting the missing folder must not create it, and the check for write access must leave no
  // trial file in the other.
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(fs::is_empty(roots));
}

}  // namespace
