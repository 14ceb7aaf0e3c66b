/*
 * Checks the shipped game data and the compiler that builds it. The fixture installs the files of
 * data/ into a temporary program folder. One test loads the tables back through BarData and
 * compares them with a fresh compile of the sources; another replays the pictures with Section and
 * Draw and looks for the areas that must stay blank. The remaining tests feed short made-up
 * sources straight to the datac functions and look at the returned text or the DataError message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>

#include "bar/BarData.h"
#include "datac/DataCompiler.h"
#include "hostsim/HostSim.h"
#include "support/LocalKit.h"
#include "support/TestPlatform.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace kiv;

namespace {

const fs::path kData = fs::path(KIV_SOURCE_DIR) / "data";

// What a picture section leaves on a cleared 80 x 24 screen: its own colour
// codes take no room, "`c" clears, ESC [H homes and ESC [nC skips n columns.
struct Picture {
  // Row 0 and column 0 are spare, so At and Blank take 1-based screen coordinates directly: 25
  // strings of 81 characters give rows 1..24 and columns 1..80.
  std::array<std::string, 25> rows;
  Picture() { rows.fill(std::string(81, ' ')); }
  char At(int col, int row) const { return rows[row][col]; }
  bool Blank(int c1, int c2, int row) const {
    for (int c = c1; c <= c2; ++c)
      if (At(c, row) != ' ') return false;
    return true;
  }
};

// Replays a section the way a terminal would, moving a 1-based cursor and storing only the
// characters that take up a cell.
Picture Draw(const std::string& text) {
  Picture p;
  int col = 1, row = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '`') {
      char code = i + 1 < text.size() ? text[i + 1] : 0;
      // Together with the loop's own step this passes two characters for a plain code and three
      // for `r, whose colour digit follows it: "`r1x" leaves only the x.
      i += code == 'r' ? 2 : 1;
      if (code == 'c') {
        p = Picture();
        col = 1;
        row = 3;  // the clear is followed by two empty lines
      }
    } else if (ch == '\x1B') {
      size_t end = text.find_first_of("HC", i);
      // The parameters lie between "ESC [" and the closing letter, so ESC [12C gives "12". H goes
      // home whatever its parameters are; C must carry a count, because std::stoi throws on empty
      // text.
      std::string n = text.substr(i + 2, end - i - 2);
      if (text[end] == 'H') {
        col = 1;
        row = 1;
      } else {
        col += std::stoi(n);
      }
      i = end;
    } else if (ch == '\r') {
      col = 1;
    } else if (ch == '\n') {
      ++row;
    } else {
      EXPECT_LE(col, 80) << "a picture line runs off the screen at row " << row;
      // Text past column 80 has already failed the expectation above and is not stored. Rows past
      // 24 are dropped without a failure; the bound also keeps the index inside the array.
      if (row <= 24 && col <= 80) p.rows[row][col] = ch;
      ++col;
    }
  }
  return p;
}

std::string Section(const std::string& file, const std::string& name) {
  // The CR LF belongs to the search: without it a look for MCR could stop at the MCRSTAT header.
  size_t at = file.find("@#" + name + "\r\n");
  EXPECT_NE(at, std::string::npos) << name;
  // Steps over "@#", the name and CR LF, 9 characters for TRON2, so that the body starts on the
  // line after the header and runs up to the next "@#".
  at += name.size() + 4;
  return file.substr(at, file.find("@#", at) - at);
}

class ShippedData : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kiv_datac_XXXXXX";
    // mkdtemp writes the unique name into the array it is given, so the template must be writable.
    // A folder of its own for each test keeps them from seeing each other's files.
    root_ = ::mkdtemp(tmpl);
    hostsim::InstallBarFiles(kData.string(), (root_ / "prog").string());
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(ShippedData, CompiledTablesHaveTheBarsSizesAndReadBackAsWritten) {
  // The sizes are pinned to the byte, so a changed record layout shows here before the read-back
  // below.
  EXPECT_EQ(fs::file_size(root_ / "prog" / "kivbar.dat"), 4635u);
  EXPECT_EQ(fs::file_size(root_ / "prog" / "kivmcr.dat"), 2660u);

  fs::create_directories(root_ / "world");
  std::ofstream(root_ / "world" / "time.dat") << "3\r\n";
  test::TestPlatform tp((root_ / "world").string());
  test::LocalKit kit(tp.Get());
  bar::BarData d(kit.pf, kit.output, kit.shared);
  // The program folder differs from the world folder the platform works in, so it has to be named
  // before the tables are loaded from it.
  d.SetProgramDir((root_ / "prog").string());
  d.LoadBarFiles(1);

  // Compiling the sources again gives the expected values, so the loop compares what went through
  // the file and the bar's reader with what the compiler produced in memory.
  auto chars = datac::CompileCharacters(test::ReadFile(kData / "characters.txt"), "characters.txt");
  auto hens = datac::CompileChickens(test::ReadFile(kData / "chickens.txt"), "chickens.txt");
  // The encounters are wired to this numbering.
  const char* regulars[] = {"", "Trader", "Vessaly", "Welka", "Kiv", "Tamsel", "Gorlen", "Tovik", "Kresk", "Darro"};
  for (int k = 1; k <= bar::kCharacters; ++k) {
    EXPECT_EQ(d.characters[k].name, chars[k].name);
    // Looks for the bare name inside the stored one, so text around it may change, but the order
    // may not. The empty entry at 0 lines the list up with the 1-based numbers.
    EXPECT_NE(d.characters[k].name.find(regulars[k]), std::string::npos) << k;
    EXPECT_EQ(d.characters[k].topicCount, chars[k].topicCount);
    EXPECT_EQ(d.characters[k].departureText, chars[k].departureText);
  }
  EXPECT_EQ(d.characters[7].topicCount, 5);  // Tovik's five topics
  std::set<std::string> names;
  for (int k = 1; k <= bar::kChickens; ++k) {
    EXPECT_EQ(d.chickens[k].name, hens[k].name);
    EXPECT_EQ(d.chickens[k].speed, hens[k].speed);
    EXPECT_EQ(d.chickens[k].power, hens[k].power);
    EXPECT_GE(d.chickens[k].stamina, 0);
    EXPECT_LE(d.chickens[k].stamina, 3);
    names.insert(d.chickens[k].name);
  }
  EXPECT_EQ(names.size(), 10u);

  std::string quotes = test::ReadFile(kData / "quotes.txt");
  for (int i = 0; i < 20; ++i) {
    std::string q = d.RandomQuote();
    // An empty string is found in any text, so without this check an empty quote would pass the
    // search below.
    ASSERT_FALSE(q.empty());
    EXPECT_NE(quotes.find(q), std::string::npos) << q;
  }
}

TEST_F(ShippedData, PicturesLeaveThePlacesTheGamesDrawIn) {
  std::string txt = test::ReadFile(root_ / "prog" / "kivtxt.dat");
  for (const auto& s : datac::kRequiredSections) EXPECT_NE(txt.find("@#" + s + "\r\n"), std::string::npos) << s;
  EXPECT_EQ(txt.substr(txt.size() - 4), "@#\r\n");

  // the arena x 4..76, y 2..21 is free and framed all round
  Picture tron = Draw(Section(txt, "TRON2"));
  for (int y = 2; y <= 21; ++y) {
    EXPECT_TRUE(tron.Blank(4, 76, y)) << "arena row " << y;
    EXPECT_NE(tron.At(3, y), ' ');
    EXPECT_NE(tron.At(77, y), ' ');
  }
  // code page 437 corners
  EXPECT_EQ(static_cast<uint8_t>(tron.At(3, 1)), 0xC9);
  // The cast is needed because plain char may be signed: 0xBB would then read as -69 and not equal
  // 187.
  EXPECT_EQ(static_cast<uint8_t>(tron.At(77, 1)), 0xBB);
  EXPECT_EQ(static_cast<uint8_t>(tron.At(3, 22)), 0xC8);
  EXPECT_EQ(static_cast<uint8_t>(tron.At(77, 22)), 0xBC);
  EXPECT_TRUE(tron.Blank(1, 2, 11) && tron.Blank(78, 80, 11));

  // lanes on rows 10..13 from column 17 to 62, the names' place before them
  Picture mcr = Draw(Section(txt, "MCR"));
  for (int y = 10; y <= 13; ++y) {
    // Column 16, between the name and the lane, is left unchecked, so the picture may draw there.
    EXPECT_TRUE(mcr.Blank(10, 15, y)) << y;
    EXPECT_TRUE(mcr.Blank(17, 62, y)) << y;
  }
  const int corners[][2] = {{3, 3}, {72, 3}, {3, 17}, {72, 17}};
  for (auto [x, y] : corners) {
    // Each pair is the left edge and top row of a box: {72, 17} checks columns 73..77 on rows
    // 17..19.
    for (int r = y; r <= y + 2; ++r) EXPECT_TRUE(mcr.Blank(x + 1, x + 5, r)) << x << "," << r;
  }
  EXPECT_TRUE(mcr.Blank(4, 12, 7));
  EXPECT_TRUE(mcr.Blank(73, 79, 21));

  Picture bottles = Draw(Section(txt, "BOTTLES"));
  for (int y = 5; y <= 17; ++y) EXPECT_TRUE(bottles.Blank(26, 50, y)) << y;

  Picture fight = Draw(Section(txt, "FIGHT"));
  EXPECT_TRUE(fight.Blank(8, 72, 11));
  EXPECT_TRUE(fight.Blank(8, 10, 15));
  EXPECT_TRUE(fight.Blank(69, 71, 15));
  for (int y = 17; y <= 21; ++y) EXPECT_TRUE(fight.Blank(34, 60, y));
}

TEST(DataCompiler, TextsBecomeCodePage437AndEscapesBytes) {
  EXPECT_EQ(datac::ToShipped("\u2554\u2550\u2557 \u2588", "t"), "\xC9\xCD\xBB \xDB");
  // A backslash, an x and two hex digits in the source text become one byte, here ESC and the
  // letter A.
  EXPECT_EQ(datac::ToShipped("a\\x1B[H\\x41", "t"), "a\x1B[HA");
  EXPECT_EQ(datac::ToShipped("`\\ \\x4 \\xZZ", "t"), "`\\ \\x4 \\xZZ");  // not escapes
  EXPECT_THROW(datac::ToShipped("\u20AC", "t"), datac::DataError);       // no such byte
  EXPECT_THROW(datac::ToShipped("\xC3", "t"), datac::DataError);         // cut UTF-8
}

// Eight valid blocks and a ninth the caller may replace. Empty means the valid default, so a test
// that wants no ninth block passes a comment line instead.
std::string CharacterSource(const std::string& replaceBlock9 = "") {
  std::string s;
  for (int k = 1; k <= 8; ++k)
    s += "[" + std::to_string(k) + "]\nname: N" + std::to_string(k) + "\ntopics: 2\ndeparture: bye\n";
  s += replaceBlock9.empty() ? "[9]\nname: N9\ntopics: 2\ndeparture: bye\n" : replaceBlock9;
  return s;
}

// The first nine hens are valid and named C1 to C9, which is why a tenth called C3 collides.
std::string ChickenSource(const std::string& block10) {
  std::string s;
  for (int k = 1; k <= 9; ++k)
    s += "[" + std::to_string(k) + "]\nname: C" + std::to_string(k) +
         "\nwins: 0\nlosses: 0\nspeed: 3\npower: 3\nstamina: 2\n";
  return s + block10;
}

TEST(DataCompiler, FaultySourcesAreRefusedWithTheirLine) {
  struct Case {
    const char* what;
    std::function<void()> compile;
    const char* says;
  };
  const std::string okHen = "[10]\nname: C10\nwins: 0\nlosses: 0\nspeed: 3\npower: 3\nstamina: 2\n";
  const Case cases[] = {
      {"missing regular", [] { datac::CompileCharacters(CharacterSource("# none\n"), "c"); }, "character 9 is missing"},
      {"regular twice", [] { datac::CompileCharacters(CharacterSource("[8]\nname: x\ntopics: 1\ndeparture: y\n"), "c"); },
       "given twice"},
      {"tenth regular", [] { datac::CompileCharacters(CharacterSource() + "[10]\n", "c"); }, "run 1 to 9"},
      {"unknown key", [] { datac::CompileCharacters(CharacterSource("[9]\nname: a\ntopics: 1\ndeparture: b\nmood: 3\n"), "c"); },
       "unknown key 'mood'"},
      {"no topics", [] { datac::CompileCharacters(CharacterSource("[9]\nname: a\ntopics: 0\ndeparture: b\n"), "c"); },
       "'topics' must lie in"},
      {"overlong text",
       [] { datac::CompileCharacters(CharacterSource("[9]\nname: a\ntopics: 1\ndeparture: " + std::string(256, 'z') + "\n"), "c"); },
       "a text holds 255"},
      {"a value before any block", [] { datac::CompileCharacters("name: x\n" + CharacterSource(), "c"); }, "c:1:"},
      {"stamina 4", [] { datac::CompileChickens(ChickenSource("[10]\nname: Z\nwins: 0\nlosses: 0\nspeed: 3\npower: 3\nstamina: 4\n"), "h"); },
       "'stamina' must lie in 0..3"},
      {"two of a name", [] { datac::CompileChickens(ChickenSource("[10]\nname: C3\nwins: 0\nlosses: 0\nspeed: 3\npower: 3\nstamina: 1\n"), "h"); },
       "used twice"},
      {"long name", [] { datac::CompileChickens(ChickenSource("[10]\nname: Feather\nwins: 0\nlosses: 0\nspeed: 3\npower: 3\nstamina: 1\n"), "h"); },
       "longer than 6"},
      {"bad number", [] { datac::CompileChickens(ChickenSource("[10]\nname: Z\nwins: lots\nlosses: 0\nspeed: 3\npower: 3\nstamina: 1\n"), "h"); },
       "'wins' is not a whole number"},
      {"no quotes", [] { datac::CompileQuotes("# only a note\n\n", "q"); }, "no quotes"},
      {"missing section", [] { datac::CompileSections("@#HELP\nhi\n@#TRON2\n@#MCR\n@#MCRSTAT\n@#BOTTLES\n", "t"); },
       "section FIGHT is missing"},
      {"header inside text", [] { datac::CompileSections("@#HELP\nsee @#MCR\n", "t"); }, "t:2:"},
  };
  // The control case: with a good tenth block the shared nine are accepted, so the chicken
  // refusals below come from the tenth block alone.
  EXPECT_NO_THROW(datac::CompileChickens(ChickenSource(okHen), "h"));
  for (const auto& c : cases) {
    try {
      c.compile();
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test through GoogleTest.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const datac::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(DataCompiler, QuotesAndSectionsComeOutAsTheBarReadsThem) {
  // Comment and blank lines are skipped, blanks around a quote are trimmed, and the number of
  // quotes goes out first on a line of its own.
  EXPECT_EQ(datac::CompileQuotes("# note\none\n\n  two  \n", "q"), "2\r\none\r\ntwo\r\n");
  std::string src = "notes for the editor\n@#HELP\nline \u2500\n\n";
  for (const char* s : {"TRON2", "MCR", "MCRSTAT", "BOTTLES", "FIGHT"}) src += std::string("@#") + s + "\n";
  std::string out = datac::CompileSections(src, "t");
  // Eight bytes of header, six of text, two line ends and the next "@#" make 20, so this also
  // shows that the blank line inside a section is kept.
  EXPECT_EQ(out.substr(0, 20), "@#HELP\r\nline \xC4\r\n\r\n@#");
  EXPECT_EQ(out.find("notes"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 4), "@#\r\n");
}

}  // namespace
