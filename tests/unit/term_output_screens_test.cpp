/*
 * Writes one long coded text and compares the caller's emulated screen with the local one, cell by
 * cell. Foregrounds, backgrounds and glyphs change at different paces, so that many combinations
 * meet on the way.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ScreenHelpers.h"
#include "support/TermKit.h"

namespace kiv::term {
namespace {

// A screenful in every colour code, backgrounds and blinking included, with
// box characters; the last cell is left free so neither screen scrolls.
std::string ColouredScreen() {
  static constexpr std::string_view kForegrounds = "1234567890!@#$%*by^";
  static constexpr std::string_view kGlyphs = "Kiv bar \xb0\xb1\xb2\xdb\xc4\xb3\xda\xbf ~";
  std::string text;
  int cells = 0, step = 0;
  while (cells < 80 * 24 - 1) {
    text += '`';
    text += kForegrounds[step % kForegrounds.size()];
    // Every third step also sets a background: steps 0, 3 and 6 give 0, 1 and 2, and after 7 it
    // starts again.
    if (step % 3 == 0) text += "`r" + std::to_string((step / 3) % 8);
    // Runs are 1 to 7 cells long, and the last is cut so that the total is exactly 1919.
    const int run = std::min(1 + step % 7, 80 * 24 - 1 - cells);
    for (int i = 0; i < run; ++i) text += kGlyphs[(cells + i) % kGlyphs.size()];
    cells += run;
    ++step;
  }
  return text;
}

TEST(TwoScreens, ShowTheSameColouredScreenCellForCell) {
  test::TermKit k;
  k.output.ClearScreen();
  k.output.WriteCoded(ColouredScreen());
  test::CallerScreen& caller = k.Caller();
  // Without this, two blank screens would pass as equal.
  ASSERT_EQ(caller.RowText(1).substr(0, 6), "Kiv ba");
  for (int row = 1; row <= 24; ++row) {
    ASSERT_EQ(caller.RowText(row), test::RowText(k.Screen(), row)) << "row " << row;
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(caller.ColourAt(col, row), test::ColourAt(k.Screen(), col, row))
          << "column " << col << ", row " << row;
  }
  EXPECT_EQ(caller.CursorCol(), k.Screen().CursorCol());
  EXPECT_EQ(caller.CursorRow(), k.Screen().CursorRow());
}

}  // namespace
}  // namespace kiv::term
