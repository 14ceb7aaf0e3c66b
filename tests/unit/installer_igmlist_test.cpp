/*
 * Checks how the bar's line is built, found, removed and appended in a list of text lines, and how
 * a planet record's bytes are decoded. Everything works on values in memory, and the list texts
 * are compared byte for byte, line ends included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/IgmList.h"
#include "installer/PlanetFile.h"

using namespace kiv::installer;

namespace {

TEST(IgmList, LinesKeepTheirOwnLineEnds) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a\r\n", "b\r\n"}},
      {"a\nb\rc", {"a\n", "b\r", "c"}},
      {"a\r\n\r\nb", {"a\r\n", "\r\n", "b"}},
      {"\n\r", {"\n", "\r"}},
  };
  // A carriage return followed by a line feed is one end, but the reverse order makes two lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    std::vector<std::string> got;
    for (auto l : SplitLines(c.text)) got.emplace_back(l);
    EXPECT_EQ(got, c.lines);
  }
}

TEST(IgmList, TheBarsLinesGoAndEveryOtherByteStays) {
  const std::string bar = BarLine("/bbs/kiv/");
  EXPECT_EQ(bar, "`#T`9he `#K`9iv|/bbs/kiv/kiv *");
  const std::string longLine = "Long|" + std::string(1000, 'x') + "\n";
  int removed = -1;
  // The second bar line goes too, although it has text before and after the bar's own.
  EXPECT_EQ(WithoutBar("A|a\r\n" + bar + "\r\n" + longLine + "old " + bar + " copy\rB|b", &removed),
            "A|a\r\n" + longLine + "B|b");
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(WithoutBar("A|a\r\nB|b", &removed), "A|a\r\nB|b");
  // The count starts afresh on each call: the 2 from before is replaced.
  EXPECT_EQ(removed, 0);
  EXPECT_FALSE(IsBarLine("The Kiv|/bbs/kiv/kiv *")) << "only the coded menu text is the bar's";
}

TEST(IgmList, AnAppendedLineNeverJoinsTheLastOne) {
  EXPECT_EQ(AppendedLine("", "X|x"), "X|x\r\n");
  EXPECT_EQ(AppendedLine("A|a\r\n", "X|x"), "X|x\r\n");
  EXPECT_EQ(AppendedLine("A|a\n", "X|x"), "X|x\r\n");
  // Only the piece to append is returned; it starts with a line end when the existing text lacks
  // one.
  EXPECT_EQ(AppendedLine("A|a", "X|x"), "\r\nX|x\r\n");
}

// The bar character divides menu text from path, and a line end would split the entry in two.
TEST(IgmList, AFolderFitsALineWithoutABarOrAControlCharacter) {
  EXPECT_TRUE(FitsListLine("/home/sysop/door games/kiv/"));
  EXPECT_FALSE(FitsListLine("/bbs/a|b/"));
  EXPECT_FALSE(FitsListLine("/bbs/a\nb/"));
  EXPECT_FALSE(FitsListLine(std::string("/bbs/a\rb/")));
}

TEST(PlanetFile, NameDeletedFlagAndPlacesFromTheRecordsBytes) {
  PlanetRecordBytes r{};
  r[0] = 200;  // a length beyond the field's 30 characters
  // Byte 1 becomes 'b', since 1 % 26 is added to 'a'; a length of 4 therefore reads "bcde" below.
  for (size_t i = 1; i <= 40; ++i) r[i] = static_cast<uint8_t>('a' + i % 26);
  r[1874] = 1;
  r[1190] = r[1211] = 9;  // just outside the twenty places
  r[1191] = 1;
  r[1210] = 255;
  const PlanetEntry e = DecodePlanet(r);
  EXPECT_EQ(e.name.size(), 30u);
  EXPECT_TRUE(e.deleted);
  // Bytes 1191 and 1210 are the first and last places; any nonzero value counts once, so 1 and 255
  // make 2.
  EXPECT_EQ(PlacesUsed(r), 2);
  r[0] = 4;
  r[1874] = 0;
  EXPECT_EQ(DecodePlanet(r).name, "bcde");
  EXPECT_FALSE(DecodePlanet(r).deleted);
}

}  // namespace
