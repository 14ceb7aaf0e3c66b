/*
 * Drives Ansi, which turns text with escape sequences into cursor moves, colours and characters on
 * a TextScreen, and then inspects the screen. AnsiWrite carries an unfinished sequence over to the
 * next call, while AnsiCodedWrite also understands backtick codes and starts each call afresh.
 * Tables of cases cover the single sequences and codes; broken, overlong and split input has tests
 * of its own. Colours are PC numbers, so ANSI red, 31, is 4, or 12 when bright.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TextScreen.h"
#include "support/ScreenHelpers.h"
#include "term/Ansi.h"

namespace kiv::term {
namespace {

using platform::TextScreen;
using test::ColourAt;
using test::PcColour;
using test::PenColour;
using test::RowTrimmed;

// The bar's window: everything above the status line.
struct AnsiFixture : ::testing::Test {
  AnsiFixture() { screen.SetWindow(1, 1, 80, 24); }
  TextScreen screen;
  Ansi ansi{screen};
};

struct CursorCase {
  const char* name;
  int startCol, startRow;
  std::string text;
  int col, row;
};

class AnsiCursor : public AnsiFixture, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(AnsiCursor, MovesOrStays) {
  const CursorCase& c = GetParam();
  screen.GotoXY(c.startCol, c.startRow);
  ansi.AnsiWrite(c.text);
  EXPECT_EQ(screen.CursorCol(), c.col);
  EXPECT_EQ(screen.CursorRow(), c.row);
  EXPECT_EQ(RowTrimmed(screen, c.startRow), "") << "a sequence must not show";
}

// A move that would leave the window is dropped whole, not cut short at the edge: from column 78,
// five to the right stays at 78. A row left out means 1, but a written 0 is refused. A tab goes to
// the next multiple of eight, from 1 to 8 and from 8 to 16.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiCursor,
    ::testing::Values(
        CursorCase{"RowAndColumn", 1, 1, "\x1b[10;20H", 20, 10},
        CursorCase{"OneDigitRow", 1, 1, "\x1b[5;10H", 10, 5},
        CursorCase{"Home", 30, 7, "\x1b[H", 1, 1},
        CursorCase{"ColumnOnly", 30, 7, "\x1b[;5H", 5, 1},
        CursorCase{"LowerF", 1, 1, "\x1b[3;4f", 4, 3},
        CursorCase{"BelowWindowStays", 3, 3, "\x1b[25;1H", 3, 3},
        CursorCase{"RowZeroStays", 3, 3, "\x1b[0;9H", 3, 3},
        CursorCase{"RightPastEdgeStays", 78, 2, "\x1b[5C", 78, 2},
        CursorCase{"RightToEdge", 79, 2, "\x1b[C", 80, 2},
        CursorCase{"UpTooFarStays", 4, 3, "\x1b[5A", 4, 3},
        CursorCase{"Up", 4, 3, "\x1b[2A", 4, 1},
        CursorCase{"Down", 4, 3, "\x1b[12B", 4, 15},
        CursorCase{"DownPastWindowStays", 4, 20, "\x1b[5B", 4, 20},
        CursorCase{"Left", 10, 3, "\x1b[D", 9, 3},
        CursorCase{"LeftPastEdgeStays", 3, 3, "\x1b[3D", 3, 3},
        CursorCase{"SaveAndRestore", 12, 6, "\x1b[s\x1b[1;1H\x1b[u", 12, 6},
        CursorCase{"RestoreBeforeSaveStays", 12, 6, "\x1b[u", 12, 6},
        CursorCase{"TabFromColumn1", 1, 2, "\t", 8, 2},
        CursorCase{"TabFromColumn8", 8, 2, "\t", 16, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ColourCase {
  const char* name;
  std::string text;
  PcColour pen;
};

class AnsiColour : public AnsiFixture, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(AnsiColour, SetsThePen) {
  // The pen starts as 3 on 2, so that whatever a sequence leaves alone can be recognised.
  screen.SetForeground(3);
  screen.SetBackground(2);
  ansi.AnsiWrite(GetParam().text);
  EXPECT_EQ(PenColour(screen), GetParam().pen);
}

// Bold adds 8 only to a colour that comes after it: "1;32" gives 10, "32;1" gives 2. A sequence
// without any colour brightens the last one set by a sequence, not the pen: "[m" gives 0 + 8 = 8
// although the pen was 3, and after "[36m", which is PC colour 3, bold alone gives 11.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiColour,
    ::testing::Values(
        ColourCase{"BoldBeforeColourBrightens", "\x1b[1;32m", {10, 2, false}},
        ColourCase{"BoldAfterColourDoesNot", "\x1b[32;1m", {2, 2, false}},
        ColourCase{"BackgroundOnly", "\x1b[44m", {3, 1, false}},
        ColourCase{"ResetThenBackground", "\x1b[0;44m", {7, 1, false}},
        ColourCase{"ResetThenBlink", "\x1b[0;5m", {7, 0, true}},
        ColourCase{"ResetAlone", "\x1b[0m", {7, 0, false}},
        ColourCase{"ResetThroughJ", "\x1b[0J", {7, 0, false}},
        ColourCase{"ResetThenColourDropsBackground", "\x1b[0;31m", {4, 0, false}},
        ColourCase{"BlinkingBrightColour", "\x1b[1;5;33m", {14, 2, true}},
        ColourCase{"FullChange", "\x1b[0;1;37;41m", {15, 4, false}},
        // Without a colour the last colour a sequence set is used, brightened.
        ColourCase{"EmptyBrightensIndex", "\x1b[m", {8, 2, false}},
        ColourCase{"UnknownNumbersBrighten", "\x1b[99m", {8, 2, false}},
        ColourCase{"BoldAloneBrightensIndex", "\x1b[36m\x1b[1m", {11, 2, false}},
        ColourCase{"JAloneBrightensIndex", "\x1b[34m\x1b[J", {9, 2, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnsiFixture, TwoJClearsTheWindowButNotTheStatusLine) {
  screen.Write("hello");
  screen.Put(1, 25, {'S', 7});
  ansi.AnsiWrite("\x1b[2J");
  EXPECT_EQ(RowTrimmed(screen, 1), "");
  EXPECT_EQ(RowTrimmed(screen, 25), "S");
  EXPECT_EQ(screen.CursorCol(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(AnsiWindow, TabInAWindowWithoutATabStopStillEnds) {
  TextScreen screen;
  // Tab stops are multiples of eight, and five columns hold none, so a tab that only looked for a
  // stop would never end. Of its eight blanks five fill row 1 and three go to row 2, which puts
  // the X in column 4.
  screen.SetWindow(1, 1, 5, 3);
  Ansi ansi(screen);
  ansi.AnsiWrite("\tX");
  EXPECT_EQ(screen.At(4, 2).ch, 'X');  // eight blanks, wrapped once
}

// Text written in one call lands cell for cell where the same bytes
// written one at a time do: wrapped at the window's edge, scrolled at its
// foot, colours and controls among the glyphs.
TEST(AnsiWindow, TextInOneWriteLandsAsByteByByte) {
  std::string text = "\x1b[1;33m";
  // The window is 8 columns by 3 rows, so 23 letters fill 8 + 8 + 7 cells and the line break after
  // them scrolls the first row away.
  for (int i = 0; i < 23; ++i) text += static_cast<char>('a' + i);
  text += "\r\n\x1b[0;44mXY\bZ\x1b[2Cq`";
  for (int i = 0; i < 9; ++i) text += static_cast<char>(0xB0 + i);
  TextScreen whole, bytes;
  for (TextScreen* s : {&whole, &bytes}) s->SetWindow(3, 2, 10, 4);
  Ansi(whole).AnsiWrite(text);
  // One object has to take all the bytes, because the unfinished sequence is kept in it from call
  // to call.
  Ansi one(bytes);
  for (char c : text) one.AnsiWrite(std::string_view(&c, 1));
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(whole.At(col, row).ch, bytes.At(col, row).ch) << col << "," << row;
      EXPECT_EQ(whole.At(col, row).attr, bytes.At(col, row).attr) << col << "," << row;
    }
  EXPECT_EQ(whole.CursorCol(), bytes.CursorCol());
  EXPECT_EQ(whole.CursorRow(), bytes.CursorRow());
  EXPECT_NE(whole.At(3, 2).ch, 'a');  // the window scrolled
}

TEST_F(AnsiFixture, ClearToEndOfLine) {
  screen.Write("abcdef");
  screen.GotoXY(3, 1);
  ansi.AnsiWrite("\x1b[K");
  EXPECT_EQ(RowTrimmed(screen, 1), "ab");
}

TEST_F(AnsiFixture, EscapeThenOtherCharacterShowsTheEscapeOnly) {
  ansi.AnsiWrite("\x1bxA");
  // The x after the escape is swallowed, and the A is ordinary text again. The literal is split
  // because A is a hex digit and would join the escape.
  EXPECT_EQ(RowTrimmed(screen, 1), "\x1b" "A");
  EXPECT_FALSE(ansi.WriteState().inEscape);
}

TEST_F(AnsiFixture, SequenceMaySpanCallsOfTheEscapeWriter) {
  ansi.AnsiWrite("\x1b[1;3");
  ansi.AnsiWrite("1mX");
  EXPECT_EQ(RowTrimmed(screen, 1), "X");
  EXPECT_EQ(ColourAt(screen, 1, 1).fg, 12);
}

TEST_F(AnsiFixture, CodedWriterStartsEachCallAfresh) {
  screen.SetForeground(6);
  // The unfinished sequence is dropped when the call ends, so "1m" from the next call is plain
  // text in the old colour 6. AnsiWrite would have joined the two.
  ansi.AnsiCodedWrite("\x1b[1;3");
  ansi.AnsiCodedWrite("1m");
  EXPECT_EQ(RowTrimmed(screen, 1), "1m");
  EXPECT_EQ(ColourAt(screen, 1, 1), (PcColour{6, 0, false}));
}

TEST_F(AnsiFixture, CarriageReturnAbandonsASequenceUnseen) {
  screen.SetForeground(6);
  ansi.AnsiWrite("\x1b[3\r1m");
  EXPECT_EQ(RowTrimmed(screen, 1), "1m");
  EXPECT_EQ(ColourAt(screen, 1, 1).fg, 6);
}

TEST_F(AnsiFixture, ControlFourteenShowsTheSequence) {
  ansi.AnsiWrite("\x1b[5\x0eX");
  EXPECT_EQ(RowTrimmed(screen, 1), "[5\x0e");
  EXPECT_EQ(RowTrimmed(screen, 2), "X");
}

TEST_F(AnsiFixture, OverlongSequenceIsCutAndStillEnds) {
  std::string text = "\x1b[";
  // The parameters come to 404 characters, more than the 255 that are kept. The excess must be
  // dropped without being shown, and the final m must still end the sequence.
  for (int i = 0; i < 200; ++i) text += "0;";
  text += "1;34mX";
  ansi.AnsiWrite(text);
  EXPECT_LE(ansi.WriteState().sequence.size(), 255u);
  EXPECT_FALSE(ansi.WriteState().inEscape);
  EXPECT_EQ(RowTrimmed(screen, 1), "X");
}

TEST_F(AnsiFixture, FormFeedClearsEvenInsideASequence) {
  screen.Write("old");
  // Unlike a carriage return, a form feed leaves the sequence open: the screen is cleared, then
  // ";31m" completes "1;31" and X is bright red, 12.
  ansi.AnsiWrite("\x1b[1\x0c;31mX");
  EXPECT_EQ(RowTrimmed(screen, 1), "X");
  EXPECT_EQ(ColourAt(screen, 1, 1).fg, 12);
}

struct CodedCase {
  const char* name;
  std::string text;
  std::string shown;
  PcColour pen;
};

class AnsiCoded : public AnsiFixture, public ::testing::WithParamInterface<CodedCase> {};

TEST_P(AnsiCoded, Codes) {
  screen.SetForeground(7);
  screen.SetBackground(0);
  ansi.AnsiCodedWrite(GetParam().text);
  EXPECT_EQ(RowTrimmed(screen, 1), GetParam().shown);
  EXPECT_EQ(PenColour(screen), GetParam().pen);
}

// A backtick and the character after it never show, whether or not the code is known. After "`r" a
// digit sets the background: 3 gives 3, 8 gives black, and 9 changes nothing, so the 5 before it
// stays. Codes are taken out before sequences are read, which is why "`$" does not break the
// "1;31" around it.
INSTANTIATE_TEST_SUITE_P(
    Codes, AnsiCoded,
    ::testing::Values(
        CodedCase{"LightRed", "`@A", "A", {12, 0, false}},
        CodedCase{"Black", "`*A", "A", {0, 0, false}},
        CodedCase{"Zero", "`0A", "A", {10, 0, false}},
        CodedCase{"BlinkingRed", "`bA", "A", {4, 0, true}},
        CodedCase{"Background", "`r3A", "A", {7, 3, false}},
        CodedCase{"BackgroundEightIsBlack", "`r5`r8A", "A", {7, 0, false}},
        CodedCase{"BackgroundNineNothing", "`r5`r9A", "A", {7, 5, false}},
        CodedCase{"BackgroundAtEnd", "A`r", "A", {7, 0, false}},
        CodedCase{"MarkupOnlyCodesDropped", "`yA`~B`^", "AB", {7, 0, false}},
        CodedCase{"LoneBacktickDropped", "AB`", "AB", {7, 0, false}},
        CodedCase{"CodeInsideSequence", "\x1b[`$1;31mX", "X", {12, 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnsiFixture, CodedClearStartsTwoLinesDown) {
  screen.Write("old");
  // "`C" clears and goes on in row 3, and "`\" moves to the start of the next row; the second
  // backslash is only C++ escaping.
  ansi.AnsiCodedWrite("`CX`\\Y");
  EXPECT_EQ(RowTrimmed(screen, 1), "");
  EXPECT_EQ(RowTrimmed(screen, 3), "X");
  EXPECT_EQ(RowTrimmed(screen, 4), "Y");
}

TEST_F(AnsiFixture, ResetForgetsBoldAcrossCalls) {
  ansi.AnsiWrite("\x1b[1m");
  // Without the reset the bold of the first call would still hold and make the blue 9, not 1.
  ansi.AnsiReset();
  ansi.AnsiWrite("\x1b[34mX");
  EXPECT_EQ(ColourAt(screen, 1, 1).fg, 1);
  ansi.AnsiWrite("\x1b[1m\x1b[34mY");
  EXPECT_EQ(ColourAt(screen, 2, 1).fg, 9) << "bold stays set from one sequence to the next";
}

}  // namespace
}  // namespace kiv::term
