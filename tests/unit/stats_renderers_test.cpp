/*
 * Runs prepared BarReports through four renderers, text table, JSON, BBS bulletin and HTML page,
 * and checks what a reader would get. The JSON is parsed back and the bulletin is fed to a
 * CallerScreen, so those tests compare values and screen cells, while table and page are compared
 * as text. ChickensOnly and WithVisitors supply the data; one visitor's name is full of markup and
 * control codes, which each format has to show in its own way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "stats/Renderers.h"
#include "support/CallerScreen.h"
#include "support/StatsReports.h"
#include "util/Text.h"

using kiv::stats::BarReport;
using kiv::test::CallerScreen;
using kiv::test::PcColour;

namespace {

// Ends each line with a newline, the last one too, so a comparison also pins the end of the final
// row.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\n";
  return s;
}

}  // namespace

TEST(StatsTable, ShowsNoVisitorsAndTheChickensByWins) {
  // The name column is nine wide here, the length of "Fowl Play", the longest name; the 40-letter
  // name in a later test gets 30.
  EXPECT_EQ(kiv::stats::TextTable(kiv::test::ChickensOnly()),
            Lines({"The Kiv, host day 12, 2026-12-26 02:30", "", "Today's visitors: 0", "", "Chickens",
                   "  Name        Wins  Losses     Odds  Speed  Power Stamina",
                   "  Boris          9       1      2-1      3      4       3",
                   "  Vera           9       4      2-1      2      5       2",
                   "  Ada            5       5      2-1      3      3       3",
                   "  Cleo           5       5      2-1      1      2       1",
                   "  Dot            3       7      2-1      2      2       2",
                   "  Egg Zero       1       9      9-1      4      6       0",
                   "  Fowl Play      1      12     12-1      2      8       3",
                   "  Gus            0       0      2-1      1      1       1",
                   "  Hen Solo       0       2      2-1      5      5       3",
                   "  Ivy            0  30,000 30,000-1      2      2       2"}));
}

TEST(StatsTable, ShowsEachVisitorWithSecondsPodAndQuests) {
  const std::string table = kiv::stats::TextTable(kiv::test::WithVisitors());
  const std::string visitors = Lines({"Today's visitors: 2", "   No  Name                        Seconds  Pod  Quests",
                                      "    3  Zed Quill                       598  no   Darro 2, Kresk 1",
                                      // the control code as its glyph, never as a control
                                      "   17  <script>&\"'`4Red\u263A             1,200  yes  -"});
  EXPECT_NE(table.find(visitors), std::string::npos) << table;
}

TEST(StatsTable, CutsANameAtItsColumnAndShowsControlCodesAsGlyphs) {
  BarReport r = kiv::test::ChickensOnly();
  r.visitors = {{1, "\x1b[2J\x01", 0, false, {}}};
  r.chickens = {{std::string(40, 'C') + "\x1b", 1, 1, 2, 1, 1, 1}};
  const std::string table = kiv::stats::TextTable(r);
  EXPECT_EQ(table.find('\x1b'), std::string::npos);
  // The name shows as five characters, so 20 blanks fill the 25-wide column. Padding must count
  // characters: the two glyphs take three bytes each in UTF-8, and counting bytes, nine in all,
  // would leave only 16 blanks.
  EXPECT_NE(table.find("    1  \u2190[2J\u263A" + std::string(20, ' ')), std::string::npos) << table;
  EXPECT_NE(table.find("  " + std::string(30, 'C') + "      1       1"), std::string::npos) << table;
}

TEST(StatsTable, ListsTwoHundredVisitorsInNumberOrder) {
  BarReport r = kiv::test::ChickensOnly();
  // Seconds run from 901 to 1,100, so the thousands separator first appears at player 100.
  for (int n = 1; n <= 200; ++n) r.visitors.push_back({n, "P" + std::to_string(n), n + 900, n % 7 == 0, {}});
  const std::string table = kiv::stats::TextTable(r);
  EXPECT_NE(table.find("Today's visitors: 200\n"), std::string::npos);
  size_t at = 0;
  for (int n = 1; n <= 200; ++n) {
    char row[96];
    std::snprintf(row, sizeof row, "%5d  %-25s %9s  %s  -\n", n, ("P" + std::to_string(n)).c_str(),
                  kiv::util::WithSeparators(n + 900).c_str(), n % 7 == 0 ? "yes" : "no ");
    // Searching on from the end of the previous row is what proves the order: a row that came too
    // early would not be found.
    const size_t found = table.find(row, at);
    ASSERT_NE(found, std::string::npos) << row;
    at = found + std::strlen(row);
  }
}

TEST(StatsJson, HoldsTheSameRowsAsData) {
  const auto j = nlohmann::json::parse(kiv::stats::JsonReport(kiv::test::WithVisitors()));
  EXPECT_EQ(j["bar"], "The Kiv");
  EXPECT_EQ(j["hostDay"], 12);
  ASSERT_EQ(j["visitors"].size(), 2u);
  EXPECT_EQ(j["visitors"][0]["number"], 3);
  EXPECT_EQ(j["visitors"][0]["secondsLeft"], 598);
  EXPECT_EQ(j["visitors"][0]["inPod"], false);
  EXPECT_EQ(j["visitors"][0]["quests"][1]["character"], "Kresk");
  EXPECT_EQ(j["visitors"][0]["quests"][1]["state"], 1);
  EXPECT_EQ(j["visitors"][1]["name"], "<script>&\"'`4Red\u263A");
  EXPECT_EQ(j["visitors"][1]["inPod"], true);
  EXPECT_TRUE(j["visitors"][1]["quests"].empty());
  ASSERT_EQ(j["chickens"].size(), 10u);
  EXPECT_EQ(j["chickens"][0]["name"], "Boris");
  // Odds are a plain number in the data; "30,000-1" belongs to the table and the bulletin.
  EXPECT_EQ(j["chickens"][9]["odds"], 30000);
  EXPECT_EQ(j["chickens"][5]["stamina"], 0);
  EXPECT_TRUE(nlohmann::json::parse(kiv::stats::JsonReport(BarReport{}))["visitors"].empty());
}

// The bulletin as a BBS caller's terminal shows it, in both character sets.
TEST(StatsBulletin, ShowsTheChickensTopTenAndTodaysVisitors) {
  // One list serves both character sets, because the screen hands back CP437 bytes either way;
  // \xC4 is the horizontal line there.
  const std::vector<std::string> rows = {
      " The Kiv" + std::string(54, ' ') + "2026-12-26 02:30",
      "",
      " The Mutant Chicken Races",
      "     Chicken                      Wins  Losses     Odds   Speed   Power "
      "Stamina",
      std::string(79, '\xC4'),
      "   1 Boris                           9       1      2-1       3       4 "
      "      3",
      "   2 Vera                            9       4      2-1       2       5 "
      "      2",
      "   3 Ada                             5       5      2-1       3       3 "
      "      3",
      "   4 Cleo                            5       5      2-1       1       2 "
      "      1",
      "   5 Dot                             3       7      2-1       2       2 "
      "      2",
      "   6 Egg Zero                        1       9      9-1       4       6 "
      "      0",
      "   7 Fowl Play                       1      12     12-1       2       8 "
      "      3",
      "   8 Gus                             0       0      2-1       1       1 "
      "      1",
      "   9 Hen Solo                        0       2      2-1       5       5 "
      "      3",
      "  10 Ivy                             0  30,000 30,000-1       2       2 "
      "      2",
      std::string(79, '\xC4'),
      "",
      " Today's visitors: 2   (host day 12)",
  };
  for (auto [charset, bytes] : {std::pair{kiv::stats::Charset::Cp437, CallerScreen::Bytes::Cp437},
                                {kiv::stats::Charset::Utf8, CallerScreen::Bytes::Utf8}}) {
    CallerScreen s(bytes);
    s.Feed(kiv::stats::Bulletin(kiv::test::WithVisitors(), charset));
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(s.RowTrimmed(static_cast<int>(i) + 1), rows[i]) << "row " << i + 1;
    // The bulletin takes 18 rows and ends with a line break, so the cursor rests on row 19 and
    // nothing has scrolled off a 25-row screen.
    for (int row = 19; row <= 25; ++row) EXPECT_EQ(s.RowTrimmed(row), "") << "row " << row;
    EXPECT_EQ(s.CursorRow(), 19);
    // Foreground comes first, then background: 15 on 1 is white on blue. The title bar is painted
    // to column 79, one past the end of its text, and column 80 is left alone.
    EXPECT_EQ(s.ColourAt(1, 1), (PcColour{15, 1}));
    EXPECT_EQ(s.ColourAt(79, 1), (PcColour{15, 1}));
    EXPECT_EQ(s.ColourAt(80, 1), (PcColour{7, 0}));
    EXPECT_EQ(s.ColourAt(2, 3), (PcColour{14, 0}));
    EXPECT_EQ(s.ColourAt(6, 6), (PcColour{15, 0}));    // name
    EXPECT_EQ(s.ColourAt(38, 6), (PcColour{10, 0}));   // wins
    EXPECT_EQ(s.ColourAt(46, 6), (PcColour{12, 0}));   // losses
    EXPECT_EQ(s.ColourAt(55, 6), (PcColour{14, 0}));   // odds
    EXPECT_EQ(s.ColourAt(63, 6), (PcColour{7, 0}));    // speed
    EXPECT_EQ(s.ColourAt(1, 5), (PcColour{8, 0}));     // rule
    EXPECT_EQ(s.ColourAt(20, 18), (PcColour{15, 0}));  // the count
  }
}

TEST(StatsBulletin, SendsNoControlCodeOfAName) {
  BarReport r = kiv::test::ChickensOnly();
  // The literal is split because a hex escape takes in every hex digit that follows it: in
  // "\x07Boris" it would swallow the B.
  r.chickens[0].name =
      "\x1b[2J\x07"
      "Boris\r\n";
  const std::string b = kiv::stats::Bulletin(r, kiv::stats::Charset::Cp437);
  // The bell can be searched for directly. The escape cannot, since the bulletin sends escapes for
  // its own colours, so the screen comparison below covers it.
  EXPECT_EQ(b.find('\x07'), std::string::npos);
  CallerScreen s;
  s.Feed(b);
  // Escape, bell, carriage return and line feed each become one question mark, so the name is 12
  // characters long and the columns after it stay aligned.
  EXPECT_EQ(s.RowTrimmed(6),
            "   1 ?[2J?Boris??                    9       1   "
            "   2-1       3       4       3");
  // The title still being in row 1 shows that the name's "[2J" did not clear the screen.
  EXPECT_EQ(s.RowTrimmed(1).substr(0, 8), " The Kiv");
}

TEST(StatsHtml, EscapesHostNamesAndFetchesNothing) {
  const std::string page = kiv::stats::HtmlPage(kiv::test::WithVisitors());
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find(">&lt;script&gt;&amp;&quot;&#39;`4Red\u263A</td>"), std::string::npos);
  // The page has to stand alone, without scripts, links or outside styles. The "<script" entry
  // also fails if the visitor's name gets through unescaped.
  for (const char* never : {"<script", "src=", "href=", "url(", "@import", "http"})
    EXPECT_EQ(page.find(never), std::string::npos) << never;
  EXPECT_NE(page.find("<h2>Today's visitors: 2</h2>"), std::string::npos);
  EXPECT_NE(kiv::stats::HtmlPage(kiv::test::ChickensOnly()).find("<p>No one has been in the bar today.</p>"),
            std::string::npos);
}
