/*
 * Checks the text helpers: colour codes, padding and widths, fields and words, number formats, and
 * word replacement. Most tests are tables of TextCase rows handed to RunTable, which runs each row
 * and names it when the result differs. A backtick starts a colour code that takes no column on
 * the screen, and much of what is tested is whether a helper counts characters or visible columns.
 */
#include "util/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace kiv::util {
namespace {

// The call is stored as a function and not as its result, so it runs inside RunTable's loop next
// to the label that identifies it.
struct TextCase {
  const char* what;
  std::function<std::string()> run;
  std::string want;
};

void RunTable(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.want) << c.what;
}

TEST(Text, CodesAreStrippedOrDisarmed) {
  // Stripping removes every code, while disarming keeps a set of colours and drops the rest. For a
  // dropped `r only the two code characters go, so its digit stays behind as text: "`r1x" becomes
  // "1x".
  RunTable({
      {"strip plain code", [] { return StripCodes("`4Hi`%there"); }, "Hithere"},
      {"strip background code takes one more", [] { return StripCodes("a`r1b`R2c"); }, "abc"},
      {"strip lone backtick at the end", [] { return StripCodes("ab`"); }, "ab"},
      {"strip double backtick", [] { return StripCodes("``x"); }, "x"},
      {"disarm keeps the colour codes", [] { return DisarmCodes("`1a`7b`9c`0d`!e`@f`#g`$h`%i"); },
       "`1a`7b`9c`0d`!e`@f`#g`$h`%i"},
      {"disarm drops clear screen and dark grey", [] { return DisarmCodes("`cName`8"); }, "Name"},
      {"disarm keeps bright cyan", [] { return DisarmCodes("`#Name"); }, "`#Name"},
      {"disarm drops background code but not its digit", [] { return DisarmCodes("`r1x"); }, "1x"},
      {"disarm drops a trailing backtick", [] { return DisarmCodes("x`"); }, "x"},
      {"upper case leaves others alone", [] { return UpperCase("aZz{`@1"); }, "AZZ{`@1"},
  });
  // The codes `4 and `r1 take no room, which leaves "Hi x" with 4 visible characters.
  EXPECT_EQ(VisibleLength("`4Hi`r1 x"), 4u);
  EXPECT_EQ(VisibleLength(""), 0u);
}

TEST(Text, TrimsAndPads) {
  // The trims differ at their edges: TrimRight also takes control characters, TrimTrailingBlanks
  // takes blanks only and leaves one if there is nothing else, and TrimLeadingBlanks leaves text
  // of blanks alone. The pads count raw characters, so "`0Neutral" counts as 9 and gets 6 blanks
  // to reach 15.
  RunTable({
      {"trim right of control codes", [] { return TrimRight(std::string("ab \t\r\n\x01 ")); }, "ab"},
      {"trim right keeps high characters", [] { return TrimRight("ab\xDB"); }, "ab\xDB"},
      {"trim trailing blanks", [] { return TrimTrailingBlanks("ab  "); }, "ab"},
      {"trim trailing blanks keeps a single blank", [] { return TrimTrailingBlanks("   "); }, " "},
      {"trim trailing blanks leaves tabs", [] { return TrimTrailingBlanks("ab\t "); }, "ab\t"},
      {"trim leading blanks", [] { return TrimLeadingBlanks("  ab "); }, "ab "},
      {"trim leading blanks of only blanks", [] { return TrimLeadingBlanks("   "); }, "   "},
      {"pad right", [] { return PadRight("ab", 4); }, "ab  "},
      {"pad right never cuts", [] { return PadRight("abcdef", 4); }, "abcdef"},
      {"pad left", [] { return PadLeft("7", 3); }, "  7"},
      {"pad counts codes as characters", [] { return PadLeft("`0Neutral", 15); }, "      `0Neutral"},
  });
  // Asking for 400 characters stops at kMaxText, the longest text the helper builds.
  EXPECT_EQ(PadRight("x", 400).size(), kMaxText);
}

TEST(Text, WidthsCountVisibleCharacters) {
  // Here only visible characters count. Ten in a width of 47 leave 37, halved to 18 on each side,
  // so the result is 46 wide. After an open code the first blank of the padding is taken as part
  // of it: "ab`" fitted to 5 gets four blanks, of which three show.
  RunTable({
      {"centre ignores the code", [] { return Centre("`4Hi", 6); }, "  `4Hi  "},
      {"centre rounds down", [] { return Centre("0123456789", 47); },
       std::string(18, ' ') + "0123456789" + std::string(18, ' ')},
      {"centre wider text unchanged", [] { return Centre("abcdef", 3); }, "abcdef"},
      {"fit adds blanks after the code", [] { return FitToWidth("`4Knife", 10); }, "`4Knife     "},
      {"fit cuts", [] { return FitToWidth("`4Knife", 3); }, "`4Kni"},
      {"fit to zero", [] { return FitToWidth("abc", 0); }, ""},
      // A code left open at the end swallows a blank of the padding.
      {"fit after a lone backtick", [] { return FitToWidth("ab`", 5); }, "ab`    "},
      {"fit after an open background code", [] { return FitToWidth("ab`r", 5); }, "ab`r    "},
      {"cut keeps codes inside", [] { return CutToWidth("a`4b`5c", 2); }, "a`4b"},
      {"cut stops before trailing codes", [] { return CutToWidth("ab`4", 2); }, "ab"},
      {"cut shorter text whole", [] { return CutToWidth("`4ab", 9); }, "`4ab"},
      {"cut background code whole", [] { return CutToWidth("`r1ab", 1); }, "`r1a"},
  });
}

TEST(Text, FieldsAndWords) {
  // Fields and words are numbered from 1, and a number outside the text gives an empty string.
  // Fields keep their blanks and may be empty; words are parted by runs of blanks, so they never
  // are.
  RunTable({
      {"field 2 of two", [] { return Field("a|b", 2); }, "b"},
      {"field 3 of two", [] { return Field("a|b", 3); }, ""},
      {"field 1 after a leading bar", [] { return Field("|b", 1); }, ""},
      {"field 1 without bar", [] { return Field("word", 1); }, "word"},
      {"field keeps blanks", [] { return Field(" darn |dang", 1); }, " darn "},
      {"field 0", [] { return Field("a|b", 0); }, ""},
      {"word 2", [] { return Word("  one   two  three  ", 2); }, "two"},
      {"rest from word 2", [] { return RestFromWord("  one   two three  ", 2); }, "two three"},
      {"word 3 is the last", [] { return Word("  one   two  three  ", 3); }, "three"},
      {"word past the end", [] { return Word("one two", 3); }, ""},
      {"word 0", [] { return Word("one two", 0); }, ""},
      {"rest from word -1", [] { return RestFromWord("one two", -1); }, ""},
      {"word of blanks only", [] { return Word("    ", 1); }, ""},
      {"reverse", [] { return Reverse("abc"); }, "cba"},
      {"truth", [] { return TruthText(true) + TruthText(false); }, "TRUEFALSE"},
  });
}

TEST(Text, NumberFormats) {
  // The smallest values have no positive counterpart in their own type, so a formatter that simply
  // negated them would overflow. The negative six-digit row guards against a separator straight
  // after the minus sign.
  RunTable({
      {"decimal", [] { return Decimal(-42); }, "-42"},
      {"decimal min", [] { return Decimal(INT32_MIN); }, "-2147483648"},
      {"two digits pads", [] { return TwoDigits(7); }, "07"},
      {"two digits zero", [] { return TwoDigits(0); }, "00"},
      {"two digits wide", [] { return TwoDigits(123); }, "123"},
      {"separators", [] { return WithSeparators(1234567); }, "1,234,567"},
      {"separators negative", [] { return WithSeparators(-123456); }, "-123,456"},
      {"separators short", [] { return WithSeparators(100); }, "100"},
      {"separators thousand", [] { return WithSeparators(1000); }, "1,000"},
      {"separators minus one-four", [] { return WithSeparators(-1234); }, "-1,234"},
      {"separators zero", [] { return WithSeparators(0); }, "0"},
      {"separators min", [] { return WithSeparators(INT32_MIN); }, "-2,147,483,648"},
      {"separators wide", [] { return WithSeparators(int64_t{3000000000}); }, "3,000,000,000"},
      {"separators wide min", [] { return WithSeparators(INT64_MIN); }, "-9,223,372,036,854,775,808"},
  });
}

TEST(Text, SignedValueReadsDigitsAndAnyMinus) {
  // A minus counts wherever it stands and counts once: "1-0" reads as -10 and "--5" as -5. Blanks
  // are accepted in front but not behind, and any other stray character or a value outside 32 bits
  // gives 0.
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {
      {"1-0", -10},   {"42", 42},          {"  42", 42},       {"42 ", 0},
      {"4x2", 0},     {"", 0},             {"-", 0},           {"--5", -5},
      {"+7", 7},      {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"2147483648", 0}, {"99999999999999999999", 0}, {"$10", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SignedValue(c.text), c.want) << '"' << c.text << '"';
}

TEST(Text, ReplaceWordIgnoresCaseAndKeepsTheCapital) {
  // The match ignores case and word boundaries; a capital first letter in the text is carried
  // over, so "DARN" becomes "Dang". The search goes on behind what was put in, or "darnit" would
  // be matched again without end. A word ending in a blank also matches where the text ends, as if
  // a blank followed.
  RunTable({
      {"each occurrence capitalised", [] { return ReplaceWord("darn", "dang", "Darn it, DARN!", true); },
       "Dang it, Dang!"},
      {"inside a longer word", [] { return ReplaceWord("darn", "dang", "adarn", true); }, "adang"},
      {"lower case stays lower", [] { return ReplaceWord("DARN", "dang", "oh darn", true); }, "oh dang"},
      {"first only", [] { return ReplaceWord("darn", "dang", "darn darn", false); }, "dang darn"},
      {"replacement holding its word once each", [] { return ReplaceWord("darn", "darnit", "darn, darn", true); },
       "darnit, darnit"},
      {"word ending in a blank matches at the end", [] { return ReplaceWord("darn ", "x", "oh darn", true); },
       "oh x"},
      {"empty word changes nothing", [] { return ReplaceWord("", "x", "abc", true); }, "abc"},
      {"missing word", [] { return ReplaceWord("darn", "dang", "clean", true); }, "clean"},
      {"empty replacement removes", [] { return ReplaceWord("darn", "", "a darn b", true); }, "a  b"},
  });
  // The full replacement would be 800 characters long, so the result is cut to kMaxText.
  EXPECT_EQ(ReplaceWord("a", "bbbb", std::string(200, 'a'), true).size(), kMaxText);
}

}  // namespace
}  // namespace kiv::util
