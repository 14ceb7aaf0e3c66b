/*
 * Runs the whole door start-up against fakes and checks what it leaves behind. A test first puts
 * NODEn.DAT and INFO.n into a temporary folder, then calls Run with the command line; the start-up
 * applies the node file and the hand-off file, opens the caller's line unless play is local, and
 * sets the colours. Results are read from the shared NodeSettings, from the opener's record of its
 * calls, from the bytes sent to the caller, and from the screen and log. An early end of the
 * program arrives as an exception and becomes an exit code.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "door/NodeSettings.h"
#include "door/Startup.h"
#include "support/RecordingLine.h"
#include "support/ScreenHelpers.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/Terminal.h"

using namespace kiv;

namespace {

// Keeps its own copy of each logged line, since a string_view need not outlive the call.
class LoggingConsole final : public platform::ConsoleHost {
 public:
  void Present() override {}
  void Pump() override {}
  bool Headless() const override { return true; }
  void LogLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// Stands in for the code that opens the caller's line and notes what it was asked. Both records
// are optionals, so "never called" differs from "called with zeros", which several tests depend
// on.
class RecordingOpener final : public door::LineOpener {
 public:
  RecordingOpener(term::Output& output, term::CallerLine& line) : output_(output), line_(line) {}
  void SetPortTable(const std::array<door::PortEntry, 4>& t) override { table = t; }
  bool OpenCallerLine(const door::NodeSettings& node) override {
    // A copy, so the test sees the settings as they were at the moment of opening, whatever
    // changes later.
    opened = node;
    // The line is attached even when the driver is said not to answer, so output to the caller has
    // somewhere to go once the start-up continues.
    output_.SetLine(&line_);
    return fossilAnswers;
  }
  std::optional<std::array<door::PortEntry, 4>> table;
  std::optional<door::NodeSettings> opened;
  bool fossilAnswers = true;

 private:
  term::Output& output_;
  term::CallerLine& line_;
};

std::string Info(int player, int port, int baud, int minutes, int graphics) {
  std::string s;
  for (int i = 1; i <= 16; ++i) s += "line " + std::to_string(i) + "\r\n";
  for (int n : {player, port, baud, minutes, graphics}) s += std::to_string(n) + "\r\n";
  return s + "JOHN\r\nDOE\r\nx\r\n";
}

// One complete start-up with its surroundings. Each test, or each row of a table, builds its own,
// so files, clock, screen and settings never carry over.
struct StartupKit {
  StartupKit()
      : tp(dir.Path()),
        pf(platform::Platform{tp.screen, tp.keyboard, tp.clock, tp.files, tp.exits, tp.random,
                              tp.speaker, tp.video, console}),
        term(pf),
        opener(output, line),
        startup(pf, node, ansi, output, input, hotKeys, status, opener) {
  }
  // Runs the start-up; the exit code when it ended the program.
  std::optional<int> Run(std::vector<std::string> args) {
    startup.SetCommandLine(std::move(args));
    try {
      startup.KitStartup();
    } catch (const platform::ProgramEnd& e) {
      // The exit code is kept as a value, so 0 means "ended quietly" while an empty result means
      // the start-up returned and the door may go on.
      return e.code;
    }
    return std::nullopt;
  }
  // Looks for the text within one row at a time, so a message that runs over two rows has to be
  // checked in two pieces.
  bool ScreenHas(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (test::RowText(tp.screen, r).find(text) != std::string::npos) return true;
    return false;
  }

  // The order of these members matters: they are built from top to bottom, and later ones hold
  // references to earlier ones. The folder must exist before the platform that reads it, the
  // terminal before the references into it, and the line before the opener.
  test::TempFolder dir;
  test::TestPlatform tp;
  // Takes the console's place in the platform below, so that tests can read the log lines.
  LoggingConsole console;
  platform::Platform pf;
  door::NodeSettings node;
  term::Terminal term;
  term::Ansi& ansi = term.Ansi();
  term::Output& output = term.Output();
  term::Input& input = term.Input();
  term::HotKeys& hotKeys = term.HotKeys();
  term::StatusLine& status = term.Status();
  test::RecordingLine line;
  RecordingOpener opener;
  door::Startup startup;
};

// The full path for a remote caller: the node file is read first, then the hand-off file overrides
// the port, and at last the line is opened and coloured. The node file is put in lower case here
// and is found all the same.
TEST(Startup, RemoteCallerFromTheHandOffFile) {
  StartupKit k;
  k.dir.Put("node3.dat", "COMPORT 4\r\nBBSTYPE qbbs\r\nSTATUS OFF\r\nLOCKBAUD 19200\r\n");
  k.dir.Put("INFO.3", Info(7, 2, 38400, 45, 3));
  ASSERT_EQ(k.Run({"3", "/C1"}), std::nullopt);
  const door::NodeSettings& n = k.node;
  EXPECT_EQ(n.nodeNumber, 3);
  EXPECT_EQ(n.bbsType, 3);
  EXPECT_EQ(n.playerNumber, 7);
  EXPECT_EQ(n.comPort, 2) << "the hand-off port replaces /C and COMPORT";
  EXPECT_EQ(n.baudRate, 38400);
  EXPECT_EQ(n.lockedBaud, 19200);
  EXPECT_EQ(n.timeLimit, 45);
  EXPECT_EQ(n.graphicsMode, 3);
  EXPECT_FALSE(n.localMode);
  EXPECT_TRUE(n.statusOn) << "the status line is on whatever the file says";
  ASSERT_TRUE(k.opener.opened.has_value());
  EXPECT_EQ(k.opener.opened->comPort, 2);
  EXPECT_EQ(k.output.Line(), &k.line);
  EXPECT_FALSE(k.output.LocalMode());
  EXPECT_TRUE(k.output.ColourReady());
  EXPECT_TRUE(k.output.LocalAnsi());
  EXPECT_EQ(k.output.CurrentForeground(), 7);
  EXPECT_EQ(k.output.CurrentBackground(), 0);
  EXPECT_EQ(k.input.TimeLimit(), 45);
  // The test clock stands at noon, and the start-up takes its start time from there.
  EXPECT_EQ(k.input.StartTime(), (platform::TimeOfDay{12, 0, 0, 0}));
  // Foreground 7 is current already: only the background goes to the caller.
  EXPECT_EQ(k.line.sent, "\x1b[0m");
  // With the status line on, the text window ends one row above the bottom row, 25.
  EXPECT_EQ(k.tp.screen.WinBottom(), 24);
  EXPECT_TRUE(k.console.lines.empty());
}

// The configured foreground and the black background are applied for graphics mode 3 only. In
// modes 0, 1 and 2 the colours stay 7 on 1, even with STATFORE 14 in the file, and not a byte goes
// to the caller.
TEST(Startup, ColourSetUpOnlyForGraphicsModeThree) {
  for (int mode : {0, 1, 2}) {
    StartupKit k;
    k.dir.Put("NODE1.DAT", "STATFORE 14\r\n");
    k.dir.Put("INFO.1", Info(1, 1, 2400, 30, mode));
    ASSERT_EQ(k.Run({"1"}), std::nullopt);
    EXPECT_EQ(k.line.sent, "") << "mode " << mode;
    EXPECT_EQ(k.output.CurrentForeground(), 7);
    EXPECT_EQ(k.output.CurrentBackground(), 1);
  }
  StartupKit k;
  k.dir.Put("NODE1.DAT", "STATFORE 14\r\n");
  k.dir.Put("INFO.1", Info(1, 1, 2400, 30, 3));
  ASSERT_EQ(k.Run({"1"}), std::nullopt);
  EXPECT_EQ(k.output.CurrentForeground(), 14);
  EXPECT_EQ(k.output.CurrentBackground(), 0);
  // Looks only for the end of the escape sequence, so other attributes may stand in front of the
  // colour.
  EXPECT_NE(k.line.sent.find("33m"), std::string::npos) << "yellow reached the caller";
}

TEST(Startup, LocalPlay) {
  // Two separate roads to local play: /L on the command line although the hand-off names port 1,
  // and port 0 in the hand-off without /L.
  struct Case {
    std::vector<std::string> args;
    int port;
  } cases[] = {{{"2", "/L"}, 1}, {{"2"}, 0}};
  for (const Case& c : cases) {
    StartupKit k;
    k.dir.Put("NODE2.DAT", "COLOR\r\n");
    k.dir.Put("INFO.2", Info(5, c.port, 0, 60, 3));
    ASSERT_EQ(k.Run(c.args), std::nullopt);
    // The number of parameters tells the rows apart: 2 is the /L row, 1 the port 0 row.
    EXPECT_TRUE(k.node.localMode) << c.args.size();
    EXPECT_TRUE(k.output.LocalMode());
    EXPECT_FALSE(k.opener.opened.has_value()) << "no line in local play";
    EXPECT_EQ(k.output.Line(), nullptr);
    EXPECT_EQ(k.line.sent, "");
  }
}

// Without a parameter the node is 0. No NODE0.DAT exists here and its absence is no error, unlike
// that of a numbered node's file.
TEST(Startup, NoNodeNumberReadsNoNodeFileAndLooksForInfo0) {
  StartupKit k;
  k.dir.Put("INFO.0", Info(9, 0, 0, 20, 2));
  ASSERT_EQ(k.Run({}), std::nullopt);
  EXPECT_EQ(k.node.playerNumber, 9);
  EXPECT_EQ(k.node.bbsType, 1);
}

// Which port table the opener gets depends on two keywords. Normally it is the standard one, and
// the PORT2 line in the file has no effect: interrupt 3, not 5.
TEST(Startup, PortTableComesFromTheStandardTableUnlessNoOpen) {
  StartupKit a;
  a.dir.Put("NODE1.DAT", "PORT2 2F8 5\r\n");
  a.dir.Put("INFO.1", Info(1, 2, 2400, 30, 3));
  ASSERT_EQ(a.Run({"1"}), std::nullopt);
  ASSERT_TRUE(a.opener.table.has_value());
  EXPECT_EQ((*a.opener.table)[1].irq, 3);
  EXPECT_EQ((*a.opener.table)[0].base, 0x3F8);

  // With NOOPEN the table from the file is handed over instead, and ports the file does not list
  // are passed on as zeros rather than filled from the standard table.
  StartupKit b;
  b.dir.Put("NODE1.DAT", "PORT2 2F8 5\r\nNOOPEN\r\n");
  b.dir.Put("INFO.1", Info(1, 2, 2400, 30, 3));
  ASSERT_EQ(b.Run({"1"}), std::nullopt);
  ASSERT_TRUE(b.opener.table.has_value());
  EXPECT_EQ((*b.opener.table)[1].base, 0x2F8);
  EXPECT_EQ((*b.opener.table)[1].irq, 5);
  EXPECT_EQ((*b.opener.table)[0].base, 0);
  EXPECT_EQ((*b.opener.table)[3].base, 0);

  StartupKit c;
  c.dir.Put("NODE1.DAT", "NORESET\r\n");
  c.dir.Put("INFO.1", Info(1, 2, 2400, 30, 3));
  ASSERT_EQ(c.Run({"1"}), std::nullopt);
  EXPECT_FALSE(c.opener.table.has_value()) << "NORESET leaves the driver's table alone";
}

// A configuration error ends the program with code 0, after the same lines went to the screen and
// to the log, and before any line is opened.
TEST(Startup, ConfigurationErrorsEndQuietlyWithTheHint) {
  struct Case {
    const char* nodeFile;  // nullptr: no file
    const char* message;
  } cases[] = {
      {nullptr, "  ERROR: Configuration file, NODE3.DAT, is missing!"},
      {"BBSTYPE PCBOARD\r\n", "  ERROR: Invalid parameter :PCBOARD"},
      {"STATUS on\r\nSTATUS dim\r\n", "  ERROR: Invalid parameter :DIM"},
  };
  for (const Case& c : cases) {
    StartupKit k;
    if (c.nodeFile) k.dir.Put("NODE3.DAT", c.nodeFile);
    // The hand-off file is present and valid, so only the node file can be the cause of the end.
    k.dir.Put("INFO.3", Info(1, 2, 2400, 30, 3));
    EXPECT_EQ(k.Run({"3"}), 0);
    EXPECT_TRUE(k.ScreenHas(c.message)) << c.message;
    EXPECT_TRUE(k.ScreenHas("  (HINT:  Use QORVCFG.EXE's (S)etup a node option.  You MUST"));
    EXPECT_TRUE(k.ScreenHas("  define this node's settings!)"));
    const std::vector<std::string> log = {c.message, "",
        "  (HINT:  Use QORVCFG.EXE's (S)etup a node option.  You MUST",
        "  define this node's settings!)", ""};
    // Comparing the whole log also fixes the order of the lines and the empty ones between them.
    EXPECT_EQ(k.console.lines, log);
    EXPECT_FALSE(k.opener.opened.has_value());
    EXPECT_EQ(k.line.sent, "");
    // Time passes on the test clock only. The message is held for 800 ms, and the upper bound
    // leaves less than 100 ms for any other waiting.
    EXPECT_GE(k.tp.clock.TotalWaitedMs(), 800);
    EXPECT_LT(k.tp.clock.TotalWaitedMs(), 900);
  }
}

TEST(Startup, MissingHandOffFile) {
  StartupKit k;
  // An empty node file is valid, so the start-up gets past it and stops at the missing INFO.4.
  k.dir.Put("NODE4.DAT", "");
  EXPECT_EQ(k.Run({"4"}), 0);
  EXPECT_TRUE(k.ScreenHas("  This is a QORV IGM.  (In Game Module)  To use this, it must be"));
  EXPECT_TRUE(k.ScreenHas("  invoked inside of QORV.  Consult the docs for more info."));
  const std::vector<std::string> log = {
      "  This is a QORV IGM.  (In Game Module)  To use this, it must be",
      "  invoked inside of QORV.  Consult the docs for more info.", ""};
  EXPECT_EQ(k.console.lines, log);
  EXPECT_FALSE(k.opener.opened.has_value());
}

TEST(Startup, BadHandOffNumberIsARunTimeError) {
  StartupKit k;
  std::string info = Info(7, 2, 38400, 45, 3);
  // The line ends are part of the search so that the whole line is hit: 2 + 5 + 2 = 9 characters
  // are replaced.
  info.replace(info.find("\r\n38400\r\n"), 9, "\r\nfast\r\n");
  k.dir.Put("INFO.0", info);
  // Unlike a configuration error this leaves with the parser's code, not with 0.
  EXPECT_EQ(k.Run({}), 106);
  EXPECT_TRUE(k.ScreenHas("Runtime error 106"));
  EXPECT_FALSE(k.opener.opened.has_value());
}

// A silent driver is only a warning: the text is held for two seconds of test time, and then the
// colour set-up still runs, as the last check shows.
TEST(Startup, FossilThatDoesNotAnswerIsReportedAndTheStartupGoesOn) {
  StartupKit k;
  k.opener.fossilAnswers = false;
  k.dir.Put("NODE1.DAT", "FOSSIL\r\n");
  k.dir.Put("INFO.1", Info(1, 1, 2400, 30, 3));
  ASSERT_EQ(k.Run({"1"}), std::nullopt);
  EXPECT_TRUE(k.ScreenHas("Fossil was not initialized properly! You should change to INTERNAL"));
  EXPECT_TRUE(k.ScreenHas("communications routines, pal."));
  EXPECT_GE(k.tp.clock.TotalWaitedMs(), 2000);
  EXPECT_LT(k.tp.clock.TotalWaitedMs(), 2100);
  EXPECT_TRUE(k.output.LocalAnsi());
}

TEST(Startup, LinuxWiringFromTheFileAndTheCommandLine) {
  StartupKit a;
  a.dir.Put("NODE1.DAT", "LINE fd:5\r\nCONSOLE /dev/tty7\r\n");
  a.dir.Put("INFO.1", Info(1, 1, 2400, 30, 3));
  std::optional<door::NodeSettings> seen;
  // The callback has to be registered before Run, which calls it with the settings. They are
  // copied out because the test looks at them after the start-up is over.
  a.startup.OnScreenKnown([&](const door::NodeSettings& n) { seen = n; });
  ASSERT_EQ(a.Run({"1"}), std::nullopt);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->callerAttach, "fd:5");
  EXPECT_EQ(seen->localTerminal, "/dev/tty7");
  EXPECT_FALSE(seen->localMode);
  EXPECT_EQ(a.opener.opened->callerAttach, "fd:5");

  StartupKit b;
  b.dir.Put("NODE1.DAT", "LINE fd:5\r\nBARDIR /srv/kiv-one\r\n");
  b.dir.Put("INFO.1", Info(1, 1, 2400, 30, 3));
  // The node file is read after the command line is given, yet both options must win over its LINE
  // and BARDIR.
  ASSERT_EQ(b.Run({"--line=stdio", "1", "--bar-dir=/srv/kiv-two"}), std::nullopt);
  EXPECT_EQ(b.node.callerAttach, "stdio") << "the command line names this run";
  EXPECT_EQ(b.node.barDir, "/srv/kiv-two");
}

// "COMPORT 2 " and the 290 filler characters make 300, so STATFORE 9 begins at column 301, in the
// part that is dropped. If the tail were read, or the text after Ctrl-Z, the results would differ:
// only STATFORE 12 and LOCKBAUD 300 may count.
TEST(Startup, NodeFileReadAsDosText) {
  StartupKit k;
  // A 300-character line is cut, its tail does not become a line; Ctrl-Z
  // ends the text; LF-only line ends are lines too.
  k.dir.Put("NODE1.DAT", "COMPORT 2 " + std::string(290, 'x') + "STATFORE 9\nSTATFORE 12\r\nLOCKBAUD 300\n\x1aLOCKBAUD 9600\r\n");
  k.dir.Put("INFO.1", Info(1, 0, 0, 30, 2));
  ASSERT_EQ(k.Run({"1"}), std::nullopt);
  EXPECT_EQ(k.node.statusForeground, 12);
  EXPECT_EQ(k.node.lockedBaud, 300);
}

}  // namespace
