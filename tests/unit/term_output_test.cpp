/*
 * Checks how coded text, raw text, cursor moves and clears reach the caller's line and the local
 * screen, and how the line count and the current colours follow. Most tests write to a fresh kit
 * and then compare the bytes sent, the screen and the state. Others cut off one side: local mode
 * keeps everything from the line, and the local writer draws on the local screen with colours of
 * its own. A headless console is used to show that local text is logged as whole lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LocalKit.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"

namespace kiv::term {
namespace {

using test::ColourAt;
using test::PcColour;
using test::RowTrimmed;
using test::TermKit;

// One code with the foreground and background in force after it, starting from 7 on 0.
struct ColourCode {
  std::string text;
  int fg, bg;
};

TEST(WriteCoded, EveryColourCode) {
  const ColourCode cases[] = {
      {"`1", 1, 0},   {"`2", 2, 0},   {"`3", 3, 0},   {"`4", 4, 0},   {"`5", 5, 0},  {"`6", 6, 0},
      {"`7", 7, 0},   {"`8", 8, 0},   {"`9", 9, 0},   {"`0", 10, 0},  {"`!", 11, 0}, {"`@", 12, 0},
      {"`#", 13, 0},  {"`$", 14, 0},  {"`%", 15, 0},  {"`*", 0, 0},   {"`b", 20, 0}, {"`y", 30, 0},
      {"`^", 31, 0},  {"`r0", 7, 0},  {"`r1", 7, 1},  {"`r2", 7, 2},  {"`r3", 7, 3}, {"`r4", 7, 4},
      {"`r5", 7, 5},  {"`r6", 7, 6},  {"`r7", 7, 7},  {"`r8", 7, 0},  {"`r9", 7, 0}, {"`B", 7, 0},
      {"`R1", 7, 0},
  };
  for (const ColourCode& c : cases) {
    // A fresh kit for each code, since colours last from one write to the next.
    TermKit k;
    k.output.WriteCoded(c.text + "X");
    EXPECT_EQ(k.output.CurrentForeground(), c.fg) << c.text;
    EXPECT_EQ(k.output.CurrentBackground(), c.bg) << c.text;
    // Foregrounds from 16 up show as a blinking low half: 20 appears in the cell as colour 4 with
    // blink.
    EXPECT_EQ(ColourAt(k.Screen(), 1, 1), (PcColour{c.fg & 15, c.bg, c.fg >= 16})) << c.text;
    EXPECT_EQ(k.Caller().ColourAt(1, 1), (PcColour{c.fg & 15, c.bg, c.fg >= 16})) << c.text;
    // Codes are case-sensitive: a small r takes the digit along, while a capital R is dropped by
    // itself and leaves the 1 as text.
    EXPECT_EQ(RowTrimmed(k.Screen(), 1), c.text == "`R1" ? "1X" : "X") << c.text;
  }
}

TEST(WriteCoded, TextCodes) {
  struct Case {
    std::string text, shown, sent;
  };
  // A code that prints nothing vanishes together with its backquote, and so does a backquote at
  // the very end. The r code takes the next character whatever it is, so the X after it is lost.
  const Case cases[] = {
      {"A`~B", "A`B", "A`B"},
      {"`xA", "A", "A"},
      {"AB`", "AB", "AB"},
      {"`r9X", "X", "X"},
      {"`rX", "", ""},
      {"A`;B", "AB", "AB"},
      {"`|A", "A", "A"},
  };
  for (const Case& c : cases) {
    TermKit k;
    k.output.WriteCoded(c.text);
    EXPECT_EQ(RowTrimmed(k.Screen(), 1), c.shown) << c.text;
    EXPECT_EQ(k.line.sent, c.sent) << c.text;
  }
}

TEST(WriteCoded, LineEndAndClear) {
  TermKit k;
  k.Screen().Write("old text");
  // The clear code also sends two line ends, which is why One lands in row 3.
  k.output.WriteCoded("`cOne`\\Two");
  EXPECT_EQ(k.line.sent, "\x1b[2J\x1b[H\r\n\r\nOne\r\nTwo");
  EXPECT_EQ(RowTrimmed(k.Screen(), 1), "");
  EXPECT_EQ(RowTrimmed(k.Screen(), 3), "One");
  EXPECT_EQ(RowTrimmed(k.Screen(), 4), "Two");
  EXPECT_EQ(k.Caller().RowTrimmed(3), "One");
  EXPECT_EQ(k.Caller().RowTrimmed(4), "Two");

  TermKit c;
  c.output.SetLineCount(12);
  c.output.WriteCoded("`c");
  // The 12 is forgotten: the clear starts the count at 1 and its two line ends make it 3.
  EXPECT_EQ(c.output.LineCount(), 3);
  c.output.WriteCoded("`;");
  EXPECT_EQ(c.output.LineCount(), 1);
}

TEST(WriteCoded, PausesWaitHundredths) {
  struct Case {
    std::string text;
    int ms;
  };
  // The test clock adds up the waits, so the total can be compared exactly; a whole spinner takes
  // as long as the l code.
  for (const Case& c : {Case{"`w", 10}, Case{"`W", 10}, Case{"`l", 400}, Case{"`L", 400}, Case{"`s", 400}}) {
    TermKit k;
    k.output.WriteCoded(c.text);
    EXPECT_EQ(k.tp.clock.TotalWaitedMs(), c.ms) << c.text;
  }
}

TEST(WriteCoded, SpinnerTurnsInWhiteAndLeavesABlank) {
  TermKit k;
  k.output.WriteCoded("A`s");
  // Each glyph is followed by a backspace so that the next one overwrites it. The last is a blank,
  // which leaves the cursor in column 2, just after the A.
  EXPECT_EQ(k.line.sent, "A\x1b[1;37m-\b/\b|\b\\\b \b");
  EXPECT_EQ(RowTrimmed(k.Screen(), 1), "A");
  EXPECT_EQ(k.Screen().CursorCol(), 2);
  // The spinner's white stays in force; the code does not bring the old colour back.
  EXPECT_EQ(k.output.CurrentForeground(), 15);
}

TEST(WriteCodedLine, EndsWithALine) {
  TermKit k;
  k.output.WriteCodedLine("`2Hi");
  EXPECT_EQ(k.line.sent, "\x1b[32mHi\r\n");
  EXPECT_EQ(k.Screen().CursorRow(), 2);
  EXPECT_EQ(k.output.LineCount(), 2);
}

TEST(MoveCursor, ClampsAndAlwaysSendsThePosition) {
  struct Case {
    int col, row, toCol, toRow;
    std::string sent;
  };
  // Columns are held to 1 to 80 and rows to 1 to 24, so 0, 30 becomes 1, 24. The sequence puts the
  // row first.
  for (const Case& c : {Case{0, 30, 1, 24, "\x1b[24;1f"}, Case{12, 5, 12, 5, "\x1b[5;12f"},
                        Case{81, -3, 80, 1, "\x1b[1;80f"}}) {
    TermKit k;
    // The position must go out even in mode 0.
    k.output.SetGraphicsMode(0);
    k.output.MoveCursor(c.col, c.row);
    EXPECT_EQ(k.line.sent, c.sent);
    EXPECT_EQ(k.Screen().CursorCol(), c.toCol);
    EXPECT_EQ(k.Screen().CursorRow(), c.toRow);
    // The line count takes over the new row, so it starts from where the cursor now stands.
    EXPECT_EQ(k.output.LineCount(), c.toRow);
  }
}

TEST(LocalMode, NothingReachesTheLine) {
  TermKit k;
  k.output.SetLocalMode(true);
  k.output.WriteCoded("`@Hello`r2`c`\\`w");
  k.output.WriteRawLine("raw");
  k.output.MoveCursor(10, 10);
  k.output.ClearScreen();
  k.output.SendRemote("x");
  k.output.SetForeground(3);
  EXPECT_EQ(k.line.sent, "");
  // Colours are tracked though nothing is sent: 3 comes from the last call and 2 from the r code
  // before it.
  EXPECT_EQ(k.output.CurrentForeground(), 3);
  EXPECT_EQ(k.output.CurrentBackground(), 2);
}

TEST(LocalText, GoesThroughTheInterpreterOnlyWhenAsked) {
  TermKit k;
  k.output.WriteRaw("\x1b[5;5HX");
  EXPECT_EQ(k.Screen().At(5, 5).ch, 'X');
  EXPECT_EQ(k.line.sent, "\x1b[5;5HX");

  TermKit plain;
  // With local ANSI off, the escape sequence is not obeyed but shown as characters from column 1.
  plain.output.SetLocalAnsi(false);
  plain.output.WriteRaw("\x1b[5;5HX");
  EXPECT_EQ(RowTrimmed(plain.Screen(), 1), "\x1b[5;5HX");
}

TEST(LocalWriter, UsesCodesLocallyAndNeverTheLine) {
  TermKit k;
  k.output.LocalWriteLine("`@Local`r1");
  k.output.LocalWrite("Two");
  EXPECT_EQ(k.line.sent, "");
  EXPECT_EQ(RowTrimmed(k.Screen(), 1), "Local");
  EXPECT_EQ(RowTrimmed(k.Screen(), 2), "Two");
  // The colours set in the first call still hold in the second, so the local writer keeps its own
  // state between calls.
  EXPECT_EQ(ColourAt(k.Screen(), 1, 2), (PcColour{12, 1, false}));
  EXPECT_EQ(k.output.CurrentForeground(), 7) << "the two-screen colour state is not the local writer's";
}

TEST(LocalWriter, MorePromptWaitsForALocalKeyAndErasesItself) {
  TermKit k;
  k.line.Queue("x");  // a caller's key must not end the prompt
  // The extended key puts two codes in the queue, so three are pending with the n. Leaving its
  // second code behind would make it look like another key.
  k.tp.keyboard.PushExtended(72);
  k.tp.keyboard.Push('n');
  k.output.LocalWrite("Hi");
  k.output.LocalMorePrompt();
  EXPECT_EQ(RowTrimmed(k.Screen(), 1), "Hi");
  EXPECT_EQ(k.Screen().CursorCol(), 3);
  EXPECT_EQ(k.tp.keyboard.Pending(), 1u) << "one press, both codes of the extended key";
  EXPECT_EQ(k.line.incoming.size(), 1u);
  EXPECT_EQ(k.line.sent, "");
}

}  // namespace
}  // namespace kiv::term

namespace kiv::term {
namespace {

struct LoggingConsole final : platform::ConsoleHost {
  void Present() override {}
  void Pump() override {}
  bool Headless() const override { return true; }
  // Copies the text, because the view is good only as long as the characters it points to.
  void LogLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST(LocalWriter, HeadlessConsoleLogsWholeLinesWithoutCodesOrPrompt) {
  test::TestPlatform tp;
  LoggingConsole console;
  // Same devices as the test platform except for the console. Both are declared before the kit and
  // so outlive it.
  test::LocalKit kit(platform::Platform{tp.screen, tp.keyboard, tp.clock, tp.files, tp.exits, tp.random,
                                        tp.speaker, tp.video, console});
  Output& out = kit.output;
  tp.keyboard.Push(' ');
  // Text without a line end is held back until the line is finished, so two writes give one log
  // entry.
  out.LocalWrite("`@Press");
  out.LocalMorePrompt();
  out.LocalWriteLine(" `!on");
  EXPECT_EQ(console.lines, (std::vector<std::string>{"Press on"}));
}

TEST(ClearScreen, TheCallersCursorGoesHomeOnATerminalThatDoesNotHomeOnAClear) {
  TermKit k;
  // Takes the cursor to row 12, where Top would land if the clear were not followed by a move
  // home.
  k.output.MoveCursor(30, 12);
  k.output.WriteRaw("x");
  k.output.ClearScreen();
  k.output.WriteRaw("Top");
  EXPECT_EQ(k.Caller().RowTrimmed(1), "Top");
  EXPECT_EQ(k.Caller().RowTrimmed(12), "");
  EXPECT_EQ(RowTrimmed(k.Screen(), 1), "Top");  // the sysop's screen as before
}

}  // namespace
}  // namespace kiv::term
