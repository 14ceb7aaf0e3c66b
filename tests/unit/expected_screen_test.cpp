// The expected-screen fixtures: a screen that differs in a character, a
// foreground, a background or the cursor is told apart and the row shown;
// a cell marked not compared, or a blank's unseen foreground, is not; a
// malformed fixture says where it is wrong.
#include <gtest/gtest.h>

#include <string>

#include "platform/TextScreen.h"
#include "support/CallerScreen.h"
#include "support/ExpectedScreen.h"

using namespace kiv::test;

namespace {

// "┌ab" at column 3 of row 2: the corner light blue, "a" yellow on blue,
// "b" not compared, then a blank; the cursor after it.
const std::string kFixture =
    "# a comment\n"
    "2@3 |┌ab |\n"
    " fg |BY*W|\n"
    " bg |kbkk|\n"
    "cursor | 7,2 |\n";

std::string Drawn(const std::string& bytes) {
  CallerScreen s;
  s.Feed(bytes);
  return ExpectedScreen::Parse(kFixture).Compare(s);
}

TEST(ExpectedScreen, TellsApartWhatDiffersAndNothingElse) {
  const std::string at = "\x1b[2;3H";
  EXPECT_EQ(Drawn(at + "\x1b[1;34m\xDA\x1b[33;44ma\x1b[0mx\x1b[35m \x1b[2;7H"), "")
      << "b not compared, the blank's foreground unseen";
  struct Case {
    const char* what;
    std::string bytes;
    bool rowDiffers;
  } cases[] = {
      {"a character", at + "\x1b[1;34m\xC0\x1b[33;44ma\x1b[0mb \x1b[2;7H", true},
      {"a foreground", at + "\x1b[34m\xDA\x1b[1;33;44ma\x1b[0mb \x1b[2;7H", true},
      {"a background", at + "\x1b[1;34m\xDA\x1b[33;42ma\x1b[0mb \x1b[2;7H", true},
      {"a blink", at + "\x1b[1;34m\xDA\x1b[1;33;44ma\x1b[0;5mb \x1b[0m\x1b[2;7H", true},
      {"a blank's background", at + "\x1b[1;34m\xDA\x1b[33;44mab \x1b[2;7H", true},
      {"the cursor", at + "\x1b[1;34m\xDA\x1b[33;44ma\x1b[0mb", false},
  };
  for (const Case& c : cases) {
    const std::string diff = Drawn(c.bytes);
    EXPECT_NE(diff, "") << c.what;
    EXPECT_EQ(diff.find("row 2 from column 3 differs") != std::string::npos, c.rowDiffers) << c.what << "\n" << diff;
    EXPECT_EQ(diff.find("the cursor stands at") != std::string::npos, !c.rowDiffers) << c.what << "\n" << diff;
  }
}

// The local screen, as the fake scene keeps it, is held the same way.
TEST(ExpectedScreen, HoldsTheLocalScreenToo) {
  using kiv::platform::MakeAttr;
  kiv::platform::TextScreen local;
  local.Put(3, 2, {0xDA, MakeAttr(9, 0)});
  local.Put(4, 2, {'a', MakeAttr(14, 1)});
  local.Put(6, 2, {' ', MakeAttr(5, 0)});
  local.GotoXY(7, 2);
  EXPECT_EQ(ExpectedScreen::Parse(kFixture).Compare(SourceOf(local)), "");
  local.Put(4, 2, {'a', MakeAttr(14 + 16, 1)});  // blinking
  EXPECT_NE(ExpectedScreen::Parse(kFixture).Compare(SourceOf(local)).find("row 2 from column 3 differs"),
            std::string::npos);
}

TEST(ExpectedScreen, AMalformedFixtureSaysWhere) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"1 |ab|\n fg |a|\n", "fixture:2: fg has 1 letters for 2 cells"},
      {"1 |ab|\n fg |aZ|\n", "fixture:2: a letter the legend has not"},
      {" fg |a|\n", "fixture:1: fg before any row"},
      {"1x |ab|\n", "fixture:1: a row is"},
      {"1@80 |ab|\n", "fixture:1: off the 80 x 25 screen"},
      {"1 |ab\n", "fixture:1: a line is a label and a body"},
      {"1 |\xE2\x82\xAC|\n", "fixture:1: a character code page 437 has not"},
      {"# nothing\n", "fixture: pins no row"},
  };
  CallerScreen s;
  for (const Case& c : cases) {
    const ExpectedScreen f = ExpectedScreen::Parse(c.text);
    EXPECT_NE(f.Error().find(c.says), std::string::npos) << c.text << " -> " << f.Error();
    EXPECT_NE(f.Compare(s), "") << "a malformed fixture never passes";
  }
}

}  // namespace
