#pragma once
// An expected screen, written as text: the rows a test pins, each with the
// colours of its cells, compared cell for cell with a screen and told apart
// in a readable difference. The format (tests/e2e/screens/README.md):
//
//   # a comment
//   22@25 |  Whaddya want? |      row 22 from column 25 (no "@": column 1)
//      fg |..BBBBBBBBBBBBBB|      its foreground, a letter per cell
//      bg |kkkkkkkkkkkkkkkk|      its background (left out: black)
//  cursor | 41,22 |               where the cursor stands (column,row)
//
// Text is UTF-8, each character one code page 437 cell. Only the columns
// between the bars are compared. Foreground letters: k black, b blue,
// g green, c cyan, r red, m magenta, y brown, w light grey, K dark grey,
// B light blue, G light green, C light cyan, R light red, M light magenta,
// Y yellow, W white; "." any colour; "*" a cell not compared at all.
// Background letters k b g c r m y w, in capitals when the cell blinks.
// A blank's foreground is never seen and never compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextScreen.h"
#include "support/CallerScreen.h"
#include "support/PcColour.h"

namespace kiv::test {

// What a screen shows in one cell: its code page 437 character and colour.
struct ScreenCell {
  uint8_t ch = ' ';
  PcColour colour;
};

// Any screen a fixture can be held against: the cell at (column, row), 1-based.
struct ScreenSource {
  std::function<ScreenCell(int col, int row)> cell;
  std::function<std::pair<int, int>()> cursor;  // (column, row)
};
ScreenSource SourceOf(const CallerScreen& screen);
ScreenSource SourceOf(const platform::TextScreen& screen);  // the local screen, as the fake scene keeps it

class ExpectedScreen {
 public:
  // Reads a fixture file; a malformed one leaves Error() saying where.
  static ExpectedScreen Load(const std::string& path);
  static ExpectedScreen Parse(const std::string& text, const std::string& name = "fixture");

  const std::string& Error() const { return error_; }
  // Empty when the screen shows what the fixture holds; otherwise the rows
  // that differ, expected against found, with the differing columns marked.
  std::string Compare(const ScreenSource& screen) const;
  std::string Compare(const CallerScreen& screen) const { return Compare(SourceOf(screen)); }

  // One pinned stretch of a row.
  struct Stretch {
    int row = 0, col = 1;
    std::vector<uint8_t> text;  // code page 437
    std::string fg, bg;         // letters, one per cell
    int line = 0;               // in the fixture file, for messages
  };
  const std::vector<Stretch>& Stretches() const { return stretches_; }

 private:
  std::string name_;
  std::vector<Stretch> stretches_;
  std::optional<std::pair<int, int>> cursor_;
  std::string error_;
};

// The fixture of that name in tests/e2e/screens.
std::string ScreenFile(const std::string& name);

// For EXPECT_TRUE: the screen shows that fixture of tests/e2e/screens, or
// the failure carries the difference.
::testing::AssertionResult ShowsScreen(const std::string& name, const ScreenSource& screen);
::testing::AssertionResult ShowsScreen(const std::string& name, const CallerScreen& screen);
::testing::AssertionResult ShowsScreen(const std::string& name, const platform::TextScreen& screen);

// A fixture a test writes in code around text it builds, in the files'
// format: Pin(22, 15, "Hi", "WW") is row 22 from column 15 with its
// foreground (and its background, when given; else black).
std::string Pin(int row, int col, std::string_view utf8, std::string_view fg, std::string_view bg = {});
// The screen shows the fixture given as text, or the failure carries the difference.
::testing::AssertionResult ShowsPinned(const std::string& fixture, const ScreenSource& screen);
::testing::AssertionResult ShowsPinned(const std::string& fixture, const CallerScreen& screen);
::testing::AssertionResult ShowsPinned(const std::string& fixture, const platform::TextScreen& screen);
// Code page 437 cells as the fixtures write them (UTF-8).
std::string Utf8Of(std::string_view cp437);

}  // namespace kiv::test
