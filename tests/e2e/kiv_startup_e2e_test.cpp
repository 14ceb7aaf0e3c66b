#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "HostSim.h"
#include "e2e/KivProcess.h"
#include "e2e/OwnBar.h"
#include "support/CallerScreen.h"
#include "support/TempFolder.h"

using namespace kiv::test;

namespace {

constexpr int kPatienceMs = 20000;  // generous: the sanitizers slow the start
// The bar screen's last byte: the player's face at the door. Once it is
// through, the bar stands on the floor waiting for keys.
const std::string kGreeted = "\x01";
const std::string kWelcome = "Welcome to the Kiv!  Make your move...";

bool ScreenShows(const CallerScreen& s, const std::string& text) {
  for (int r = 1; r <= CallerScreen::kRows; ++r)
    if (s.RowText(r).find(text) != std::string::npos) return true;
  return false;
}

int ColumnOf(const CallerScreen& s, int row, const std::string& text) {
  return static_cast<int>(s.RowText(row).find(text)) + 1;
}

int RowOf(const CallerScreen& s, const std::string& text) {
  for (int r = 1; r <= CallerScreen::kRows; ++r)
    if (s.RowText(r).find(text) != std::string::npos) return r;
  return 0;
}

// A host world with this node's files; the bar's own files lie beside kiv.
struct Node {
  Node(const std::string& nodeFile, int port) {
    kiv::hostsim::MakeWorld(folder.Path());
    folder.Put("NODE1.DAT", nodeFile);
    folder.Put("INFO.1", HandOffText(3, port, 38400, 60, 3));
  }
  TempFolder folder;
};

TEST(KivOnAPseudoTerminal, CallerSeesTheBarInColourAndLeavesWithQ) {
  Node node("BBSTYPE LOCAL\r\n", 1);
  KivProcess kiv = KivProcess::OnPty(node.folder.Path(), {"1"});
  ASSERT_TRUE(kiv.Started());
  CallerScreen caller;
  caller.Feed(kiv.ReadCaller(kPatienceMs, kGreeted));
  ASSERT_TRUE(ScreenShows(caller, kWelcome)) << kiv.Errors();
  const int row = RowOf(caller, kWelcome);
  EXPECT_EQ(row, 22);
  EXPECT_EQ(caller.ColourAt(ColumnOf(caller, row, "Welcome"), row).fg, 14);
  kiv.SendCaller("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0);
  EXPECT_EQ(kiv.Errors(), "") << "nothing local-only happened";
}

TEST(KivOnAPseudoTerminal, HangingUpEndsWithCarrierDroppedOnStandardError) {
  Node node("", 2);
  KivProcess kiv = KivProcess::OnPty(node.folder.Path(), {"1"});
  ASSERT_TRUE(kiv.Started());
  ASSERT_NE(kiv.ReadCaller(kPatienceMs, kGreeted).find(kGreeted), std::string::npos);
  kiv.CloseMaster();
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0);
  EXPECT_NE(kiv.Errors().find("\nCarrier Dropped, returning to BBS.\n"), std::string::npos) << kiv.Errors();
}

TEST(KivOnAPseudoTerminal, StartupErrorsReachStandardErrorAndNotTheCaller) {
  struct Case {
    const char* nodeFile;  // nullptr: none
    bool handOff;
    std::vector<std::string> expected;
  } cases[] = {
      {nullptr, true,
       {"  ERROR: Configuration file, NODE1.DAT, is missing!", "",
        "  (HINT:  Use QORVCFG.EXE's (S)etup a node option.  You MUST", "  define this node's settings!)", ""}},
      {"BBSTYPE PCBOARD\r\n", true, {"  ERROR: Invalid parameter :PCBOARD"}},
      {"", false,
       {"  This is a QORV IGM.  (In Game Module)  To use this, it must be",
        "  invoked inside of QORV.  Consult the docs for more info.", ""}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (c.nodeFile) folder.Put("NODE1.DAT", c.nodeFile);
    if (c.handOff) folder.Put("INFO.1", HandOffText(3, 1, 38400, 60, 3));
    KivProcess kiv = KivProcess::OnPty(folder.Path(), {"1"});
    ASSERT_TRUE(kiv.Started());
    std::string toCaller;
    EXPECT_EQ(kiv.Wait(kPatienceMs, nullptr, &toCaller), 0) << c.expected[0];
    std::string want;
    for (const auto& line : c.expected) want += line + "\n";
    EXPECT_NE(kiv.Errors().find(want), std::string::npos) << kiv.Errors();
    EXPECT_EQ(toCaller, "") << c.expected[0];
  }
}

TEST(KivOnASocket, InheritedDescriptorCarriesTheCaller) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  Node node("LINE fd:0\r\n", 1);
  KivProcess kiv = KivProcess::OnDescriptor(node.folder.Path(), {"1"}, sv[1]);
  ::close(sv[1]);
  ASSERT_TRUE(kiv.Started());
  std::string got;
  // Only quiet spells count against the patience: the screen may come a byte at a time.
  for (int quiet = 0; got.find(kGreeted) == std::string::npos && quiet < kPatienceMs;) {
    pollfd p{sv[0], POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) {
      quiet += 50;
    } else {
      char buf[1024];
      ssize_t n = ::read(sv[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
  }
  CallerScreen caller;
  caller.Feed(got);
  EXPECT_TRUE(ScreenShows(caller, kWelcome)) << kiv.Errors();
  ::close(sv[0]);  // the far end goes away
  EXPECT_EQ(kiv.Wait(kPatienceMs), 0);
  EXPECT_NE(kiv.Errors().find("Carrier Dropped, returning to BBS."), std::string::npos) << kiv.Errors();
}

// A halt before the orderly end (a host file missing) still hands the line
// back only once the caller has the last words; the pseudo-terminal loses
// what is unread when the door lets it go, the socket when it is closed
// with bytes still queued. A few runs each, since the loss came and went.
// Local play with no terminal to show it on (no controlling terminal, the
// standard input and output a socket) does not run unseen.
TEST(KivLocalPlay, WithoutATerminalItSaysSoOnStandardErrorAndEndsWithOne) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  Node node("BBSTYPE LOCAL\r\n", 0);
  KivProcess kiv = KivProcess::OnDescriptor(node.folder.Path(), {"1"}, sv[1]);
  ::close(sv[1]);
  ASSERT_TRUE(kiv.Started());
  EXPECT_EQ(kiv.Wait(kPatienceMs), 1);
  EXPECT_NE(kiv.Errors().find("Local play needs the sysop at a terminal; none could be used here."),
            std::string::npos)
      << kiv.Errors();
  ::close(sv[0]);
}

// A lock that cannot be had (here a folder in the lock file's place) is
// the sysop's to mend: told at once on standard error and in ERROR.LOG,
// and the exit status says the day was not kept.
TEST(KivOnAPseudoTerminal, ALockThatCannotBeHadIsReportedAndEndsWithOne) {
  Node node("BBSTYPE LOCAL\r\n", 1);
  OwnBar own;
  own.PutDay(3, kiv::bar::BarPlayerRecord{});
  std::filesystem::create_directories(own.bin.File("kivplay.lck"));
  KivProcess kiv = KivProcess::OnPty(node.folder.Path(), {"1"}, {}, own.Program());
  ASSERT_TRUE(kiv.Started());
  CallerScreen caller;
  caller.Feed(kiv.ReadCaller(kPatienceMs, kGreeted));
  ASSERT_TRUE(ScreenShows(caller, kWelcome)) << kiv.Errors();
  kiv.SendCaller("q");
  EXPECT_EQ(kiv.Wait(kPatienceMs), 1);
  const std::string error = "ERROR 5 with file " + own.bin.File("kivplay.lck") + " File access denied (Is a directory)";
  EXPECT_NE(kiv.Errors().find(error), std::string::npos) << kiv.Errors();
  EXPECT_NE(kiv.Errors().find("Not merged into kivplay.dat: player 3"), std::string::npos) << kiv.Errors();
  EXPECT_NE(node.folder.Get("ERROR.LOG").find(error), std::string::npos) << node.folder.Get("ERROR.LOG");
}

TEST(KivLastWords, AHaltAtStartUpReachesTheCallerWhole) {
  for (bool onPty : {true, false}) {
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE(std::string(onPty ? "pty" : "socket") + " run " + std::to_string(run));
      Node node("", 1);
      std::remove(node.folder.File("PLANETS.DAT").c_str());
      std::string got;
      std::optional<int> code;
      if (onPty) {
        KivProcess kiv = KivProcess::OnPty(node.folder.Path(), {"1"});
        ASSERT_TRUE(kiv.Started());
        code = kiv.Wait(kPatienceMs, nullptr, &got);
        got += kiv.ReadCaller(200);
      } else {
        int sv[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
        KivProcess kiv = KivProcess::OnDescriptor(node.folder.Path(), {"1"}, sv[1]);
        ::close(sv[1]);
        ASSERT_TRUE(kiv.Started());
        code = kiv.Wait(kPatienceMs);
        for (;;) {  // everything the door wrote is there once it has ended
          char buf[4096];
          ssize_t n = ::read(sv[0], buf, sizeof buf);
          if (n <= 0) break;
          got.append(buf, static_cast<size_t>(n));
        }
        ::close(sv[0]);
      }
      EXPECT_EQ(code, 0);
      EXPECT_NE(got.find("PLANETS.DAT not found!\r\nHalting!\r\n"), std::string::npos) << got;
    }
  }
}

// The host game reads three answers from the exit code: the pod, a player
// file it could not open for the caller's record, and everything else. A
// damaged file's halt says what went wrong on the screen, not in the code.
TEST(KivExitCodes, DamagedFilesEndWithTheHostsCodes) {
  struct Case {
    const char* what;
    std::function<void(Node&)> damage;
    int code;
    const char* toCaller;  // nothing: the halt reports on the sysop's screen only
  } cases[] = {
      {"no TRADER.DAT", [](Node& n) { std::remove(n.folder.File("TRADER.DAT").c_str()); }, 1, nullptr},
      {"no PLANETS.DAT", [](Node& n) { std::remove(n.folder.File("PLANETS.DAT").c_str()); }, 0,
       "PLANETS.DAT not found!"},
      {"a hand-off file with no number in it", [](Node& n) { n.folder.Put("INFO.1", std::string(22, 'x') + "\r\n"); },
       0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node node("", 1);
    c.damage(node);
    KivProcess kiv = KivProcess::OnPty(node.folder.Path(), {"1"});
    ASSERT_TRUE(kiv.Started());
    std::string got;
    EXPECT_EQ(kiv.Wait(kPatienceMs, nullptr, &got), c.code);
    got += kiv.ReadCaller(200);
    if (c.toCaller) {
      EXPECT_NE(got.find(c.toCaller), std::string::npos) << got;
    }
  }
}

}  // namespace

namespace kiv::test {
namespace {

TEST(KivCommandLine, HelpVersionAndAMistakenOptionAreAnsweredBeforeAnythingOpens) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* out;  // on standard output (the caller's side here)
    const char* err;  // on standard error
  } cases[] = {
      {{"--help"}, 0, "Usage: kiv NODE", nullptr},
      {{"1", "--help"}, 0, "--line=LINE", nullptr},
      {{"--version"}, 0, "kiv " KIV_VERSION_TEXT, nullptr},
      {{"1", "--lien=fd:9"}, 2, nullptr, "kiv: unknown option --lien=fd:9"},
      {{"1", "--line=fd:x"}, 2, nullptr, "the line must be stdio, fd:N or dev:PATH"},
      {{"1", "--line=tty"}, 2, nullptr, "the line must be stdio, fd:N or dev:PATH"},
      {{"1", "--console="}, 2, nullptr, "--console= needs the path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempFolder folder;  // no node file: a visit would end with its error
    KivProcess kiv = KivProcess::OnPty(folder.Path(), c.args);
    ASSERT_TRUE(kiv.Started());
    std::string out;
    EXPECT_EQ(kiv.Wait(kPatienceMs, nullptr, &out), c.code);
    if (c.out) {
      EXPECT_NE(out.find(c.out), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "");
    }
    if (c.err) {
      EXPECT_NE(kiv.Errors().find(c.err), std::string::npos) << kiv.Errors();
    } else {
      EXPECT_EQ(kiv.Errors(), "");
    }
    EXPECT_EQ(kiv.Errors().find("NODE1.DAT"), std::string::npos) << "nothing was read";
  }
}

}  // namespace
}  // namespace kiv::test
