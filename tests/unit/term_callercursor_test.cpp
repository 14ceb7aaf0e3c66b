// The caller's cursor followed from the bytes sent, and the shortest move
// from it: each move checked on a terminal emulator against an absolute one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/CallerScreen.h"
#include "support/TermKit.h"
#include "term/CallerCursor.h"

namespace kiv::term {
namespace {

using test::CallerScreen;

std::string At(int col, int row) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H"; }

TEST(CallerCursor, TheShortestMoveLandsWhereAnAbsoluteOneDoes) {
  struct Case {
    int fromCol, fromRow, col, row;
    std::string bytes;
  } cases[] = {
      {5, 11, 5, 11, ""},                // right after the character just written
      {5, 11, 6, 11, "\x1b[C"},
      {5, 11, 14, 11, "\x1b[9C"},
      {5, 11, 75, 11, "\x1b[70C"},
      {6, 11, 5, 11, "\b"},
      {8, 11, 5, 11, "\b\b\b"},
      {9, 11, 5, 11, "\x1b[4D"},
      {77, 11, 2, 11, "\r\x1b[C"},        // back to the start of the row and on
      {77, 11, 1, 11, "\r"},
      {77, 11, 1, 12, "\x1b[B\r"},
      {77, 11, 2, 12, "\x1b[12;2f"},       // as long either way: absolute
      {5, 11, 5, 10, "\x1b[A"},
      {5, 11, 5, 2, "\x1b[9A"},
      {5, 11, 6, 12, "\x1b[B\x1b[C"},
      {40, 20, 5, 3, "\x1b[3;5f"},         // far in both ways: absolute is shorter
      {40, 20, 1, 1, "\x1b[H"},
      {1, 1, 80, 24, "\x1b[24;80f"},
      {80, 24, 79, 24, "\b"},
  };
  for (const Case& c : cases) {
    CallerCursor cursor;
    cursor.Sent(At(c.fromCol, c.fromRow));
    ASSERT_TRUE(cursor.Known());
    const std::string move = cursor.MoveTo(c.col, c.row);
    EXPECT_EQ(move, c.bytes) << c.fromCol << "," << c.fromRow << " to " << c.col << "," << c.row;
    CallerScreen relative, absolute;
    relative.Feed(At(c.fromCol, c.fromRow) + move);
    absolute.Feed(At(c.col, c.row));
    EXPECT_EQ(relative.CursorCol(), absolute.CursorCol()) << c.bytes;
    EXPECT_EQ(relative.CursorRow(), absolute.CursorRow()) << c.bytes;
    cursor.Sent(move);
    EXPECT_TRUE(cursor.Known());
    EXPECT_EQ(cursor.Col(), c.col);
    EXPECT_EQ(cursor.Row(), c.row);
  }
}

// From each place, what follows and whether the place is still certain.
TEST(CallerCursor, WhatTheBytesSentDoToIt) {
  struct Case {
    std::string sent;
    bool known;
    int col, row;
  } cases[] = {
      {At(10, 5) + "abc", true, 13, 5},
      {At(78, 5) + "ab", true, 80, 5},                 // up to the last column
      {At(78, 5) + "abc", false, 0, 0},                // written at the last column: wrap or not
      {At(10, 5) + "ab\r\n", true, 1, 6},
      {At(10, 24) + "\r\n", false, 0, 0},              // the last row scrolls on one terminal only
      {At(10, 5) + "\n", false, 0, 0},                 // a bare line feed may return the carriage
      {At(10, 5) + "\b\b \b", true, 8, 5},
      {At(1, 5) + "\b", false, 0, 0},
      {At(10, 5) + "\x1b[1;35m\x1b[0m\x1b[K\x1b[?25h\a", true, 10, 5},
      {At(10, 5) + "\x1b[2J", false, 0, 0},            // not every terminal homes on a clear
      {At(10, 5) + "\x1b[2J\x1b[H", true, 1, 1},
      {At(10, 5) + "\t", false, 0, 0},
      {At(10, 5) + "\x1b" "7", false, 0, 0},
      {At(10, 5) + "\x1b[s", false, 0, 0},
      {At(10, 5) + "\x1b[?6h", false, 0, 0},           // the origin moves with the scrolling region
      {At(10, 5) + "\x1b[3;4r", false, 0, 0},
      {At(10, 5) + "\x1b[5\x08m", false, 0, 0},
      {"\x1b[30;5f", false, 0, 0},                     // off a 24-row screen
      {"\x1b[;7H", true, 7, 1},
      {At(10, 5) + "\x1b[3C\x1b[2B\x1b[D\x1b[A", true, 12, 6},
      {At(10, 5) + "\x1b[20A", false, 0, 0},
      {"abc", false, 0, 0},                            // nothing learnt yet
  };
  for (const Case& c : cases) {
    // In one write, and one byte at a time (a write may end in the middle
    // of a sequence): the same place either way.
    CallerCursor whole;
    whole.Sent(c.sent);
    EXPECT_EQ(whole.Known(), c.known) << testing::PrintToString(c.sent);
    if (c.known) {
      EXPECT_EQ(whole.Col(), c.col) << testing::PrintToString(c.sent);
    }
    CallerCursor cursor;
    for (char b : c.sent) cursor.Sent(std::string_view(&b, 1));
    EXPECT_EQ(cursor.Known(), c.known) << testing::PrintToString(c.sent);
    if (c.known) {
      EXPECT_EQ(cursor.Col(), c.col) << testing::PrintToString(c.sent);
      EXPECT_EQ(cursor.Row(), c.row) << testing::PrintToString(c.sent);
      CallerScreen s;
      s.Feed(c.sent);
      EXPECT_EQ(s.CursorCol(), c.col) << testing::PrintToString(c.sent);
      EXPECT_EQ(s.CursorRow(), c.row) << testing::PrintToString(c.sent);
    }
    if (!c.known) {
      EXPECT_EQ(cursor.MoveTo(3, 4), "\x1b[4;3f");
    }
  }
}

// One step of a screen drawn through the output.
struct Step {
  enum Kind { Move, Text, Line, Clear, Picture } kind;
  int col, row;
  std::string text;
};
Step Move(int col, int row) { return {Step::Move, col, row, {}}; }
Step Text(std::string text) { return {Step::Text, 0, 0, std::move(text)}; }
Step Line(std::string text) { return {Step::Line, 0, 0, std::move(text)}; }
Step Picture(std::string text) { return {Step::Picture, 0, 0, std::move(text)}; }
Step Clear() { return {Step::Clear, 0, 0, {}}; }

// Both terminals show the same, cell for cell, and their cursors stand alike.
void ExpectSameScreens(const CallerScreen& caller, const CallerScreen& reference, size_t step) {
  for (int row = 1; row <= 24; ++row) {
    ASSERT_EQ(caller.RowText(row), reference.RowText(row)) << "step " << step << ", row " << row;
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(caller.ColourAt(col, row), reference.ColourAt(col, row))
          << "step " << step << ", column " << col << ", row " << row;
  }
  ASSERT_EQ(caller.CursorCol(), reference.CursorCol()) << "step " << step;
  ASSERT_EQ(caller.CursorRow(), reference.CursorRow()) << "step " << step;
}

// The steps through the output, and the same bytes with every move made
// absolute instead, on two terminals, held alike after every step.
void ExpectSameAsAbsolute(const std::vector<Step>& steps) {
  test::TermKit k;
  k.output.ClearScreen();
  CallerScreen reference;
  reference.Feed(k.line.TakeSent());
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    switch (s.kind) {
      case Step::Move: k.output.MoveCursor(s.col, s.row); break;
      case Step::Text: k.output.WriteCoded(s.text); break;
      case Step::Line: k.output.WriteCodedLine(s.text); break;
      case Step::Clear: k.output.ClearScreen(); break;
      case Step::Picture: k.output.WritePictures(s.text); break;
    }
    const std::string sent = k.line.TakeSent();
    reference.Feed(s.kind == Step::Move ? At(s.col, s.row) : sent);
    ExpectSameScreens(k.Caller(), reference, i);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(CallerCursor, ScreensDrawnWithShortMovesMatchAbsoluteOnes) {
  const std::string full(80, '=');
  ExpectSameAsAbsolute({
      Move(5, 11), Text("`#\xdb"), Move(75, 11), Text("`!\xdb"), Move(74, 11), Text("\xdb"),
      Move(6, 11), Text("`#\xdb"), Move(7, 11), Text("\xdb"), Move(7, 12), Text("`4\xf9"),
      // A row written to its end wraps on one terminal and not on another.
      Move(1, 15), Text(full), Move(75, 16), Text("`%x"),
      Move(1, 20), Line("`9line"), Move(3, 21), Text("y"),
      // A picture's width is the caller's font's.
      Move(10, 3), Picture("a\x07" "b"), Move(14, 3), Text("c"),
      Clear(), Move(40, 12), Text("`$z"), Move(1, 1),
  });
}

TEST(CallerCursor, AMoveRightAfterTheCharacterJustWrittenSendsNothing) {
  test::TermKit k;
  k.output.MoveCursor(5, 11);
  k.output.WriteCoded("`#\xdb");
  k.line.TakeSent();
  k.output.MoveCursor(6, 11);
  EXPECT_EQ(k.line.TakeSent(), "");
}

TEST(CallerCursor, ThrownAwayOutputMakesTheNextMoveAbsolute) {
  test::TermKit k;
  k.output.MoveCursor(5, 11);
  k.output.PurgeCaller();
  k.line.TakeSent();
  k.output.MoveCursor(6, 11);
  EXPECT_EQ(k.line.TakeSent(), "\x1b[11;6f");
}

}  // namespace
}  // namespace kiv::term
