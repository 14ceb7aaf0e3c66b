// The data compiler's width check: every text of data/ measured against the
// place the bar draws it in.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "datac/DataCompiler.h"
#include "datac/TextWidths.h"
#include "support/TempFolder.h"

namespace kiv::test {
namespace {

const std::filesystem::path kData = std::filesystem::path(KIV_SOURCE_DIR) / "data";

// A run of plain letters is exactly as wide as it is long, so n is the column count the check
// should measure.
std::string X(int n) { return std::string(static_cast<size_t>(n), 'x'); }

// Nine regulars in four lines each; the ninth's block starts on line 33,
// its departure on line 36.
std::string Regulars(const std::string& name9, const std::string& departure9) {
  std::string s;
  for (int k = 1; k <= 8; ++k)
    s += "[" + std::to_string(k) + "]\nname: N" + std::to_string(k) + "\ntopics: 2\ndeparture: bye\n";
  return s + "[9]\nname: " + name9 + "\ntopics: 2\ndeparture: " + departure9 + "\n";
}

std::string Sections(const std::string& helpLine) {
  std::string s = "@#HELP\n" + helpLine + "\n";
  for (const char* n : {"TRON2", "MCR", "MCRSTAT", "BOTTLES", "FIGHT"}) s += std::string("@#") + n + "\n";
  return s;
}

// What the compiler says when it refuses; empty when it accepts.
std::string Refusal(const std::function<void()>& compile) {
  // Only DataError counts as a refusal; any other exception leaves the helper and fails the test.
  try {
    compile();
  } catch (const datac::DataError& e) {
    return e.what();
  }
  return "";
}

TEST(DataCompilerWidths, A48ColumnPageIsRefusedNamingItsFileLineAndText) {
  // 40 columns and the page marker make 48.
  const std::string why = Refusal([] {
    // The bar splits the text into two pages, and only a page with another after it carries the
    // marker. The colour codes `! and `9 add no columns, so "Forty " and 34 letters count 40.
    datac::CompileCharacters(Regulars("N9", "`!Forty `9" + X(34) + "|`9bye"), "data/characters.txt");
  });
  EXPECT_NE(why.find("data/characters.txt:36: departure: page 1 of 2 is 48 columns with its \"  [MORE]\" "
                     "marker, wider than the message line's 47"),
            std::string::npos)
      << why;
  // The message quotes the page as the caller would see it, with the codes taken out and the
  // marker added.
  EXPECT_NE(why.find("\"Forty " + X(34) + "  [MORE]\""), std::string::npos) << "the page as shown: " << why;

  // 39 and the marker fill the line exactly.
  EXPECT_EQ(Refusal([] { datac::CompileCharacters(Regulars("N9", "`!Forty `9" + X(33) + "|`9bye"), "c"); }), "");
}

TEST(DataCompilerWidths, EachKindOfTextMeetsItsPlace) {
  // Most places are tried at their limit and one past it. A name of 32 and the prompt's 15 columns
  // make 47; a name of 33 makes 48. On screen lines the column is followed rather than the length:
  // "ab", a skip of 70 and 8 letters end in column 80, a start in column 76 puts the fifth letter
  // there, and a tab to column 9 leaves room for 71 letters, not 72.
  struct Case {
    const char* what;
    std::function<void()> compile;
    const char* says;  // nullptr: accepted
  } cases[] = {
      {"last page of 47", [] { datac::CompileCharacters(Regulars("N9", "bye|`9" + X(47)), "c"); }, nullptr},
      {"last page of 48", [] { datac::CompileCharacters(Regulars("N9", "bye|`9" + X(48)), "c"); },
       "c:36: departure: page 2 of 2 is 48 columns, wider than the message line's 47"},
      {"one page of 48", [] { datac::CompileCharacters(Regulars("N9", X(48)), "c"); }, "departure is 48 columns"},
      {"codes take no room", [] { datac::CompileCharacters(Regulars("N9", "`9`!`@" + X(47) + "`%"), "c"); }, nullptr},
      {"seven pages", [] { datac::CompileCharacters(Regulars("N9", "a|b|c|d|e|f|g"), "c"); },
       "c:36: departure has 7 pages; a message holds at most 6"},
      // "Talk to " and "? [N]: " around the name take 15 columns
      {"name of 32", [] { datac::CompileCharacters(Regulars("`!" + X(32) + "`9", "bye"), "c"); }, nullptr},
      {"name of 33", [] { datac::CompileCharacters(Regulars("`!" + X(33) + "`9", "bye"), "c"); },
       "c:34: the talk prompt with this name is 48 columns"},
      {"name with a page end", [] { datac::CompileCharacters(Regulars("Kiv|Kiv", "bye"), "c"); }, "c:34: a name takes no"},
      {"quote of 47", [] { datac::CompileQuotes("# note\n`9" + X(47) + "\n", "q"); }, nullptr},
      {"quote of 48", [] { datac::CompileQuotes("# note\n`9" + X(48) + "\n", "q"); }, "q:2: quote is 48 columns"},
      {"paged quote", [] { datac::CompileQuotes(X(39) + "|" + X(47) + "\n", "q"); }, nullptr},
      {"screen line to 79", [] { datac::CompileSections(Sections(X(79)), "t"); }, nullptr},
      {"screen line to 80", [] { datac::CompileSections(Sections(X(80)), "t"); },
       "t:2: line writes in column 80; a screen line holds 79 columns"},
      {"a skip counts", [] { datac::CompileSections(Sections("`9ab\\x1B[70C" + X(8)), "t"); },
       "line writes in column 80"},
      {"a clear starts again", [] { datac::CompileSections(Sections(X(70) + "`c" + X(70)), "t"); }, nullptr},
      {"home starts again", [] { datac::CompileSections(Sections(X(70) + "\\x1B[H" + X(70)), "t"); }, nullptr},
      {"a place on the row", [] { datac::CompileSections(Sections("\\x1B[5;76H" + X(5)), "t"); },
       "line writes in column 80"},
      {"a tab to its stop", [] { datac::CompileSections(Sections("\t" + X(72)), "t"); }, "line writes in column 80"},
      {"a cursor move it cannot follow", [] { datac::CompileSections(Sections("\\x1B[u" + X(3)), "t"); },
       "t:2: an escape sequence the width check cannot follow"},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure in either branch below, since the refusal text alone does
    // not tell which row it came from.
    SCOPED_TRACE(c.what);
    const std::string why = Refusal(c.compile);
    if (!c.says) {
      // Comparing with the empty string, rather than testing for it, prints the unexpected refusal
      // when the case fails.
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
  }
}

TEST(DataCompilerWidths, GameLinesHold54ColumnsAndNoPages) {
  using datac::Place;
  for (Place p : {Place::UpperGameLine, Place::LowerGameLine}) {
    EXPECT_NO_THROW(datac::CheckFits("`9" + X(54), p, "g:1", "text"));
    // On a game line the bar is an ordinary character: 40 + 1 + 14 makes 55, one too many. On the
    // message line the same text would be split into two short pages.
    const std::string why = Refusal([p] { datac::CheckFits(X(40) + "|" + X(14), p, "g:1", "text"); });
    // The word that tells the two lines apart stands between these two pieces of the message, so
    // the same searches serve both places.
    EXPECT_NE(why.find("g:1: text is 55 columns, wider than the "), std::string::npos) << why;
    EXPECT_NE(why.find("game line's 54"), std::string::npos) << why;
  }
}

TEST(DataCompilerWidths, EveryOverrunOfASourceIsNamedAtOnce) {
  const std::string why = Refusal([] { datac::CompileQuotes(X(48) + "\nshort\n" + X(50) + "\n", "q"); });
  // One exception carries both overruns. The line feed in front of q:3 in the next search shows
  // that each has a line of its own, and that the short quote between them did not stop the check.
  EXPECT_NE(why.find("q:1: quote is 48 columns"), std::string::npos) << why;
  EXPECT_NE(why.find("\nq:3: quote is 50 columns"), std::string::npos) << why;
}

TEST(DataCompilerWidths, TheShippedDataFits) {
  // A refusal is compared as text, so a shipped line that has grown too wide is reported here with
  // its file and line.
  EXPECT_EQ(Refusal([] { datac::CompileCharacters(ReadFile(kData / "characters.txt"), "characters.txt"); }), "");
  EXPECT_EQ(Refusal([] { datac::CompileQuotes(ReadFile(kData / "quotes.txt"), "quotes.txt"); }), "");
  EXPECT_EQ(Refusal([] { datac::CompileSections(ReadFile(kData / "kivtxt.txt"), "kivtxt.txt"); }), "");
  EXPECT_EQ(Refusal([] { datac::CompileChickens(ReadFile(kData / "chickens.txt"), "chickens.txt"); }), "");
}

}  // namespace
}  // namespace kiv::test
