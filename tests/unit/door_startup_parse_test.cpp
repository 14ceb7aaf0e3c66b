/*
 * Feeds plain text to the parsers that run at door start-up and checks what they store, with no
 * file, screen or line involved. The command-line and node-file parsers fill a NodeSettings that
 * the caller passes in, so a test begins with a default one and reads the fields afterwards.
 * Options that are not written straight to the settings come back in the returned CommandLine, and
 * a bad node-file word comes back as an optional message. Config numbers turn bad text into 0,
 * while the hand-off lines answer it with an error code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/BbsTypes.h"
#include "door/CommandLine.h"
#include "door/ConfigNumber.h"
#include "door/HandOff.h"
#include "door/NodeFile.h"
#include "door/NodeSettings.h"

using namespace kiv::door;

namespace {

// The whole text must be a number: one stray blank, tab or letter gives 0, so a caller cannot tell
// a bad value from a real 0. Decimal values must fit 32 signed bits. Hex may fill all 32 bits and
// then wraps, so $FFFFFFFF reads as -1, while $100000000 needs a 33rd bit and gives 0.
TEST(ConfigNumber, ReadsSignsAndHexAndGivesZeroForTheRest) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"38400", 38400}, {"-12", -12},        {"+7", 7},          {"$2F8", 0x2F8},   {"$ff", 255},
      {"-$10", -16},    {"$FFFFFFFF", -1},   {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},            {"2147483648", 0},  {"$100000000", 0},
      {"", 0},          {"-", 0},            {"$", 0},           {"12a", 0},        {"abc", 0},
      {" 5", 0},        {"5\t", 0},          {"1-0", 0},         {"$G", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ConfigNumber(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ConfigHex("2F8"), 0x2F8);
  EXPECT_EQ(ConfigHex("$2F8"), 0);  // the "$" is already implied
}

// Slash parameters take either case, and a letter with no meaning is skipped without touching the
// node number. Node and port keep one byte: 300 - 256 = 44, 258 - 256 = 2, and -12 + 256 = 244.
TEST(CommandLine, EachParameterInOrder) {
  struct Case {
    std::vector<std::string> args;
    int node, comPort, lockedBaud;
    // Stays empty unless /P is given. A given path is upper-cased and closed with one backslash,
    // so a bare /P yields just the backslash.
    const char* dropPath;
    bool local;
  } cases[] = {
      {{"3"}, 3, 0, 0, "", false},
      {{}, 0, 0, 0, "", false},
      {{"3", "/b38400", "/C2"}, 3, 2, 38400, "", false},
      {{"/Bfast", "/C"}, 0, 0, 0, "", false},
      {{"/C258"}, 0, 2, 0, "", false},  // low 8 bits
      {{"/pc:\\doors"}, 0, 0, 0, "C:\\DOORS\\", false},
      {{"/PC:\\BBS\\"}, 0, 0, 0, "C:\\BBS\\", false},
      {{"/P"}, 0, 0, 0, "\\", false},
      {{"2", "/l"}, 2, 0, 0, "", true},
      {{"2", "/E", "/R", "/Xyz", "/5"}, 2, 0, 0, "", false},
      {{"2", "/"}, 0, 0, 0, "", false},        // a lone slash is a (non-)number
      {{"4", "x"}, 0, 0, 0, "", false},        // the last number wins, text reads 0
      {{"1-2"}, 244, 0, 0, "", false},         // a minus anywhere: -12, low 8 bits
      {{"300"}, 44, 0, 0, "", false},
  };
  for (const Case& c : cases) {
    // New settings for each row, because a parameter that is absent leaves its field alone and
    // would show the value of the row before.
    NodeSettings node;
    CommandLine cl = ApplyCommandLine(c.args, node);
    // The row without parameters has no first element to name it by.
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(node.nodeNumber, c.node) << what;
    EXPECT_EQ(node.comPort, c.comPort) << what;
    EXPECT_EQ(node.lockedBaud, c.lockedBaud) << what;
    EXPECT_EQ(node.dropPath, c.dropPath) << what;
    EXPECT_EQ(cl.localRequested, c.local) << what;
    EXPECT_FALSE(node.localMode) << "/L waits for the node file";
  }
}

// Long options keep their case, unlike the /P path, because Linux file names depend on it. Blanks
// inside a value survive too, and the node number is still found between the options.
TEST(CommandLine, LinuxOptionsKeepTheirCase) {
  NodeSettings node;
  CommandLine cl = ApplyCommandLine(
      {"--line=dev:/dev/ttyUSB0", "1", "--console=/dev/pts/Ab", "--bar-dir=/Srv/Kiv Two", "--later=x"}, node);
  // An empty fallback lets a missing option fail the comparison instead of reading an empty
  // optional.
  EXPECT_EQ(cl.line.value_or(""), "dev:/dev/ttyUSB0");
  EXPECT_EQ(cl.console.value_or(""), "/dev/pts/Ab");
  EXPECT_EQ(cl.barDir.value_or(""), "/Srv/Kiv Two");
  // The unknown option stands after the "1" on purpose: the last number wins, so if it were read
  // as a number the node would end as 0.
  EXPECT_EQ(node.nodeNumber, 1) << "an unknown long option is not a node number";
}

// Runs the lines on default settings and returns them even when a line was refused, so a test can
// see what was applied before the stop. Without the error pointer the message is dropped, and a
// test sees only the fields.
NodeSettings Apply(const std::vector<std::string>& lines, std::optional<std::string>* error = nullptr) {
  NodeSettings node;
  auto e = ApplyNodeFile(lines, node);
  if (error) *error = e;
  return node;
}

// A drop path is at most a stored text long and always ends in its
// backslash, however long the value given: cut first, then the backslash.
TEST(DropPath, LongValuesAreCutAndStillEndInABackslash) {
  // With 300 characters the value is cut to 254 and the backslash makes 255, the longest path
  // allowed. The fourth row already ends in its backslash at 255 and must not get a second one.
  struct Case {
    std::string value, expected;
  } cases[] = {
      {std::string(254, 'A'), std::string(254, 'A') + "\\"},
      {std::string(255, 'A'), std::string(254, 'A') + "\\"},
      {std::string(300, 'A'), std::string(254, 'A') + "\\"},
      {std::string(254, 'A') + "\\", std::string(254, 'A') + "\\"},
      {std::string(254, 'A') + "\\BC", std::string(254, 'A') + "\\"},
  };
  for (const Case& c : cases) {
    NodeSettings byFile = Apply({"BBSDROP " + c.value});
    EXPECT_EQ(byFile.dropPath, c.expected) << c.value.size() << " characters in the node file";
    // a parameter is itself a stored text, so /P has less room
    NodeSettings byLine;
    ApplyCommandLine({"/P" + c.value}, byLine);
    // Only the length limit and the ending are checked here, since the "/P" uses up part of the
    // parameter and the exact cut differs from the node file's.
    EXPECT_LE(byLine.dropPath.size(), 255u);
    EXPECT_TRUE(byLine.dropPath.ends_with('\\')) << c.value.size() << " characters after /P";
  }
}

// Keywords are accepted in either case and act in file order.
TEST(NodeFile, KeywordsSetTheirFields) {
  NodeSettings n = Apply({"color", "MONO", "BBSTYPE doorsys", "STATUS off", "BBSDROP c:\\wc\\",
                          "FOSSIL", "NOOPEN", "NORESET", "STATFORE 14", "COMPORT 2",
                          "LOCKBAUD 57600", "BBSNAME  My  Board ", "MAXTIME 30", "ALLNODES"});
  // "color" comes first and "MONO" second, so the later line decides.
  EXPECT_FALSE(n.localColour);
  EXPECT_EQ(n.bbsType, 11);
  EXPECT_FALSE(n.statusOn);
  EXPECT_EQ(n.dropPath, "C:\\WC\\");
  EXPECT_TRUE(n.useFossil);
  // FOSSIL alone switches the driver on without keeping it; XFOSSIL, tried below, sets both flags.
  EXPECT_FALSE(n.keepFossil);
  EXPECT_TRUE(n.noOpen);
  EXPECT_TRUE(n.noReset);
  EXPECT_EQ(n.statusForeground, 14);
  EXPECT_EQ(n.comPort, 2);
  EXPECT_EQ(n.lockedBaud, 57600);

  // Values that are missing or odd do not stop the file here: an absent path becomes a lone
  // backslash, a baud rate in letters becomes 0, and port 9 is stored as given although the port
  // table has four entries.
  NodeSettings x = Apply({"XFOSSIL", "STATUS ON", "BBSDROP", "LOCKBAUD fast", "COMPORT 9"});
  EXPECT_TRUE(x.useFossil && x.keepFossil && x.statusOn);
  EXPECT_EQ(x.dropPath, "\\");
  EXPECT_EQ(x.lockedBaud, 0);
  EXPECT_EQ(x.comPort, 9);
}

// Only the space separates words, and leading spaces are skipped. COMPORT takes the first word
// after the keyword and drops the rest, so "4 extra words" is port 4. A line without a usable
// keyword leaves the port at its default of 0 and reports nothing.
TEST(NodeFile, CommentsBlanksTabsAndLongLines) {
  struct Case {
    const char* line;
    int comPort;
  } cases[] = {
      {"COMPORT 2", 2},
      {"; COMPORT 2", 0},
      {" ;COMPORT 2", 0},   // semicolon second: a comment
      {"  ;COMPORT 2", 0},  // keyword ";COMPORT": nobody's
      {"COMPORT\t2", 0},    // a tab is part of the keyword
      {"COMPORT 2\t", 0},   // ... and of the value, which is then no number
      {"   COMPORT   3   ", 3},
      {"comport 4 extra words", 4},
      {"", 0},
      {"      ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Apply({c.line}).comPort, c.comPort) << '"' << c.line << '"';
  EXPECT_EQ(Apply({"COMPORT 1", "COMPORT 3"}).comPort, 3) << "a later line wins";
}

TEST(NodeFile, PortLines) {
  // PORTn fills entry n - 1, with the base read as hex and the interrupt as decimal: "PORT2 2f8 5"
  // gives entry 1 the base 0x2F8 and interrupt 5. PORT0 and PORT5 fall outside the four entries
  // and must write nowhere.
  NodeSettings n = Apply({"PORT2 2f8 5", "PORT4 $2E8 3", "PORT5 3F8 4", "PORT0 3F8 4", "PORT1 junk x"});
  EXPECT_EQ(n.portTable[1].base, 0x2F8);
  EXPECT_EQ(n.portTable[1].irq, 5);
  // The two values are read separately, so a base that fails still lets the interrupt through.
  EXPECT_EQ(n.portTable[3].base, 0) << "the value is hex already";
  EXPECT_EQ(n.portTable[3].irq, 3);
  EXPECT_EQ(n.portTable[0].base, 0);
  EXPECT_EQ(n.portTable[0].irq, 0);
  EXPECT_EQ(n.portTable[2].base, 0) << "PORT5 is not a port of this table";
}

// The message repeats the word upper-cased, and ends at the colon when the word is missing. With
// two bad lines only the first is reported: MAYBE, not NOPE.
TEST(NodeFile, BadWordsStopWithTheMessage) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {{"BBSTYPE PCBOARD"}, "Invalid parameter :PCBOARD"},
      {{"BBSTYPE"}, "Invalid parameter :"},
      {{"STATUS maybe", "BBSTYPE nope"}, "Invalid parameter :MAYBE"},
      {{"CHARSET latin1"}, "Invalid parameter :LATIN1"},
      {{"CHARSET"}, "Invalid parameter :"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> error;
    Apply(c.lines, &error);
    EXPECT_EQ(error.value_or("(none)"), c.message);
  }
  std::optional<std::string> error;
  // The settings are not rolled back on an error, so the port from before the bad line stays.
  NodeSettings n = Apply({"COMPORT 2", "STATUS X", "COMPORT 3"}, &error);
  EXPECT_EQ(n.comPort, 2) << "nothing after the bad line is applied";
}

// For these values the blanks at both ends go, but case and inner blanks stay, because they name
// Linux paths and descriptors. The keyword itself may still be in lower case.
TEST(NodeFile, LinuxKeywordsKeepCaseAndBlanks) {
  NodeSettings n = Apply({"LINE fd:3", "CONSOLE   /dev/Pts/My Tty  ", "bardir /Srv/Kiv Two "});
  EXPECT_EQ(n.callerAttach, "fd:3");
  EXPECT_EQ(n.localTerminal, "/dev/Pts/My Tty");
  EXPECT_EQ(n.barDir, "/Srv/Kiv Two");
}

// The charset starts as Cp437 and a later line replaces an earlier one. The LINE value is kept as
// text; ParseAttach splits it afterwards, taking "telnet:" as a prefix to a descriptor. It refuses
// the prefix before stdio, and a descriptor without a number.
TEST(NodeFile, TheCallersCharsetAndATelnetSocket) {
  EXPECT_EQ(Apply({}).callerCharset, Charset::Cp437);
  EXPECT_EQ(Apply({"CHARSET utf8"}).callerCharset, Charset::Utf8);
  EXPECT_EQ(Apply({"charset AUTO"}).callerCharset, Charset::Auto);
  EXPECT_EQ(Apply({"CHARSET utf8", "CHARSET cp437"}).callerCharset, Charset::Cp437);
  const NodeSettings n = Apply({"LINE telnet:fd:4"});
  const AttachTarget t = ParseAttach(n.callerAttach);
  EXPECT_EQ(t.kind, AttachTarget::Descriptor);
  EXPECT_EQ(t.fd, 4);
  EXPECT_TRUE(t.telnet);
  EXPECT_FALSE(ParseAttach("fd:4").telnet);
  EXPECT_EQ(ParseAttach("telnet:stdio").kind, AttachTarget::Invalid);
  EXPECT_EQ(ParseAttach("telnet:fd:").kind, AttachTarget::Invalid);
}

// The word comes back as typed in the returned CommandLine, and the option leaves the node number
// given before it intact.
TEST(CommandLine, TheCharsetOnTheCommandLineWinsOverTheNodeFile) {
  NodeSettings node;
  CommandLine cl = ApplyCommandLine({"1", "--charset=UTF8"}, node);
  EXPECT_EQ(cl.charset.value_or(""), "UTF8");
  EXPECT_EQ(node.nodeNumber, 1);
}

// Several words may share one code, as DOORSYS and WC30 do with 11, so a code cannot be turned
// back into the word that was typed.
TEST(BbsTypes, WordsNamesAndDropFiles) {
  EXPECT_EQ(BbsTypeCode("DOORSYS"), 11);
  EXPECT_EQ(BbsTypeCode("WC30"), 11);
  EXPECT_EQ(BbsTypeCode("RBBS16+"), 7);
  EXPECT_EQ(BbsTypeCode("2AM-BBS"), 13);
  EXPECT_FALSE(BbsTypeCode("MAINT"));
  EXPECT_FALSE(BbsTypeCode("SYSOP"));
  EXPECT_FALSE(BbsTypeCode("doorsys")) << "words arrive upper-cased";
  EXPECT_EQ(BbsTypeName(1), "Local");
  EXPECT_EQ(DropFileName(1), "n/a");
  EXPECT_EQ(BbsTypeName(14), "TriBBS");
  EXPECT_EQ(DropFileForNode(3, 3), "DORINFO3.DEF");
  // The node is added to the character '0' to make one character, not printed as a number: '0' is
  // 48, and 48 + 10 = 58 is the colon.
  EXPECT_EQ(DropFileForNode(7, 10), "DORINFO:.DEF");
  EXPECT_EQ(DropFileForNode(5, 1), "CHAIN.TXT");
}

std::vector<std::string> InfoLines(std::vector<std::string> numbers) {
  std::vector<std::string> lines(16, "host game text");
  for (auto& n : numbers) lines.push_back(n);
  return lines;
}

// The five numbers are player, port, baud rate, minutes and graphics mode, in that order, and
// later lines are ignored. Blanks around a number are allowed, and so is a negative time limit.
TEST(HandOff, ReadsLines17To21) {
  HandOff h;
  ASSERT_EQ(ParseHandOff(InfoLines({"7", "2", "38400", "45", "3", "Sir", "Name", "x"}), h), 0);
  EXPECT_EQ(h.playerNumber, 7);
  EXPECT_EQ(h.comPort, 2);
  EXPECT_EQ(h.baudRate, 38400);
  EXPECT_EQ(h.timeLimit, 45);
  EXPECT_EQ(h.graphicsMode, 3);
  ASSERT_EQ(ParseHandOff(InfoLines({" 12 ", "0", "0", "-5", "0"}), h), 0);
  EXPECT_EQ(h.playerNumber, 12);
  EXPECT_EQ(h.timeLimit, -5);
}

// Unlike the config numbers, bad text is not turned into 0 here: an empty line, a comma, a
// trailing letter, a missing line or a value too large for its field returns 106.
TEST(HandOff, ABadNumberLineIsARunTimeError) {
  const std::vector<std::vector<std::string>> bad = {
      {"seven", "2", "38400", "45", "3"},
      {"7", "", "38400", "45", "3"},
      {"7", "2", "38,400", "45", "3"},
      {"7", "2", "38400", "45"},        // the file ends early
      {"7", "256", "38400", "45", "3"}, // port does not fit
      {"40000", "1", "38400", "45", "3"},
      {"7", "1", "38400", "45", "2x"},
  };
  for (const auto& b : bad) {
    HandOff h;
    // Indexing up to 2 is valid for each row, as even the short one has four lines.
    EXPECT_EQ(ParseHandOff(InfoLines(b), h), 106) << b[0] << " " << b[1] << " " << b[2];
  }
}

}  // namespace
