/*
 * Reads a text fixture into pinned stretches and compares them with a screen, cell by cell. Parse
 * keeps the first error it meets, and Compare returns that error as its difference, so a malformed
 * fixture fails a test just as a wrong screen does. Both kinds of screen are reached through a
 * ScreenSource, which lets one comparison serve them. ShowsScreen takes its fixture from a file
 * and ShowsPinned from a string, often built with Pin.
 */
#include "support/ExpectedScreen.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/Cp437.h"
#include "support/ScreenHelpers.h"

namespace kiv::test {

namespace {

// A letter's place in the string is its PC colour number, so the order must not change: 'B' stands
// at 9, light blue.
constexpr std::string_view kFgLetters = "kbgcrmywKBGCRMYW";  // PC colours 0..15
constexpr std::string_view kBgLetters = "kbgcrmyw";          // 0..7; capitals blink
constexpr std::string_view kLegend =
    "fg: k black b blue g green c cyan r red m magenta y brown w grey K dark grey B light blue\n"
    "    G light green C light cyan R light red M light magenta Y yellow W white . any * not compared\n"
    "bg: the same eight darks, capitals blinking\n";

char FgLetter(int fg) { return fg >= 0 && fg < 16 ? kFgLetters[static_cast<size_t>(fg)] : '?'; }
char BgLetter(const PcColour& c) {
  const char l = c.bg >= 0 && c.bg < 8 ? kBgLetters[static_cast<size_t>(c.bg)] : '?';
  return c.blink ? static_cast<char>(l - 'a' + 'A') : l;
}

// Only spaces are cut; a tab stays part of the text.
std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// UTF-8 to code page 437 cells; false at a character the PC has not.
bool ToCells(std::string_view utf8, std::vector<uint8_t>& out) {
  // The lead byte gives the length n, and 0x7F >> n masks off its length bits. For E2 96 88, n is
  // 3 and the mask 0x0F, so 2, 0x16 and 0x08 join to U+2588. A character that runs past the end of
  // the text returns false, with the cells before it already in out.
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (i + n > utf8.size()) return false;
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    const int code = n == 1 ? static_cast<int>(cp) : platform::Cp437::Table().FromUnicode(cp);
    if (code < 0) return false;
    out.push_back(static_cast<uint8_t>(code));
    i += n;
  }
  return true;
}

// The way back from ToCells, for messages: codes outside 32..126 are shown as their glyphs, so
// control codes do not upset the printed difference.
std::string ToUtf8(const std::vector<uint8_t>& cells) {
  std::string s;
  for (uint8_t c : cells) {
    if (c < 32 || c > 126) s += platform::Cp437::Table().Utf8(c);
    else s.push_back(static_cast<char>(c));
  }
  return s;
}

// ch is the character found on the screen, not the one wanted. A blank's background is still
// compared, by the caller.
bool FgMatches(char want, uint8_t ch, const PcColour& got) {
  if (want == '.' || want == '*' || ch == ' ') return true;
  return want == FgLetter(got.fg);
}

}  // namespace

// The source holds a reference, so the screen must outlive it. Each call reads the screen afresh
// and shows its state at that moment.
ScreenSource SourceOf(const CallerScreen& screen) {
  return {[&screen](int col, int row) {
            return ScreenCell{static_cast<uint8_t>(screen.RowText(row)[static_cast<size_t>(col - 1)]),
                              screen.ColourAt(col, row)};
          },
          [&screen] { return std::make_pair(screen.CursorCol(), screen.CursorRow()); }};
}

ScreenSource SourceOf(const platform::TextScreen& screen) {
  return {[&screen](int col, int row) { return ScreenCell{screen.At(col, row).ch, ColourAt(screen, col, row)}; },
          [&screen] { return std::make_pair(screen.CursorCol(), screen.CursorRow()); }};
}

ExpectedScreen ExpectedScreen::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The failure travels in error_ instead of being thrown, and Compare reports it.
    ExpectedScreen f;
    f.error_ = path + ": cannot be read";
    return f;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, path);
}

ExpectedScreen ExpectedScreen::Parse(const std::string& text, const std::string& name) {
  ExpectedScreen f;
  f.name_ = name;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    // Only the first error is kept, since later ones may merely follow from it. The loop's
    // condition then ends the reading.
    if (f.error_.empty()) f.error_ = name + ":" + std::to_string(number) + ": " + why;
  };
  while (std::getline(in, line) && f.error_.empty()) {
    ++number;
    // Fixtures with CR LF line ends read the same as those with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    // The first and last bars enclose the body, so a bar inside it is text: "5 |a|b|" pins "a|b".
    // Anything after the last bar is ignored.
    const size_t open = line.find('|'), close = line.rfind('|');
    if (open == std::string::npos || close == open) {
      fail("a line is a label and a body between two bars");
      continue;
    }
    const std::string label = Trim(std::string_view(line).substr(0, open));
    const std::string body = line.substr(open + 1, close - open - 1);
    if (label == "fg" || label == "bg") {
      // Colour lines belong to the row line last read, so a row must come before them.
      if (f.stretches_.empty()) {
        fail(label + " before any row");
        continue;
      }
      Stretch& s = f.stretches_.back();
      // Compare indexes fg and bg by the text's cells without a bounds check, so the lengths must
      // agree. The count is in cells, not in UTF-8 bytes.
      if (body.size() != s.text.size()) fail(label + " has " + std::to_string(body.size()) + " letters for " +
                                              std::to_string(s.text.size()) + " cells");
      // The two wildcards are for the foreground only; a "*" there frees the whole cell,
      // background included.
      const std::string_view allowed = label == "fg" ? "kbgcrmywKBGCRMYW.*" : "kbgcrmywKBGCRMYW";
      if (body.find_first_not_of(allowed) != std::string::npos) fail("a letter the legend has not");
      (label == "fg" ? s.fg : s.bg) = body;
    } else if (label == "cursor") {
      int col = 0, row = 0;
      char comma = 0;
      std::istringstream at(body);
      if (!(at >> col >> comma >> row) || comma != ',') fail("cursor | column,row |");
      f.cursor_ = std::make_pair(col, row);
    } else {
      Stretch s;
      s.line = number;
      char at = 0;
      std::istringstream where(label);
      // "22" leaves the column at 1, and "22@25" sets it to 25. Any other sign after the row, or
      // an "@" with no number, is refused.
      if (!(where >> s.row) || ((where >> at) && (at != '@' || !(where >> s.col)))) {
        fail("a row is \"ROW\" or \"ROW@COLUMN\"");
        continue;
      }
      if (!ToCells(body, s.text)) fail("a character code page 437 has not");
      // The last cell must lie within column 80: 80 cells fit from column 1, but from column 2
      // they would end at 81.
      if (s.row < 1 || s.row > CallerScreen::kRows || s.col < 1 ||
          s.col + static_cast<int>(s.text.size()) - 1 > CallerScreen::kCols)
        fail("off the 80 x 25 screen");
      // These hold until an fg or bg line replaces them: any foreground, on black.
      s.fg.assign(s.text.size(), '.');
      s.bg.assign(s.text.size(), 'k');
      f.stretches_.push_back(std::move(s));
    }
  }
  // Without a row nothing would be compared and every screen would pass. A cursor line alone is
  // not enough.
  if (f.error_.empty() && f.stretches_.empty()) f.error_ = name + ": pins no row";
  return f;
}

std::string ExpectedScreen::Compare(const ScreenSource& screen) const {
  if (!error_.empty()) return error_ + "\n";
  std::ostringstream out;
  for (const Stretch& s : stretches_) {
    std::vector<uint8_t> gotText;
    std::string gotFg, gotBg, marks;
    bool differs = false;
    for (size_t i = 0; i < s.text.size(); ++i) {
      const ScreenCell c = screen.cell(s.col + static_cast<int>(i), s.row);
      gotText.push_back(c.ch);
      // A blank's foreground is written as "." so that the printed line suggests no difference
      // where none is counted.
      gotFg.push_back(c.ch == ' ' ? '.' : FgLetter(c.colour.fg));
      gotBg.push_back(BgLetter(c.colour));
      // A "*" skips character and both colours, while "." skips only the foreground.
      const bool same = s.fg[i] == '*' ||
                        (c.ch == s.text[i] && FgMatches(s.fg[i], c.ch, c.colour) && BgLetter(c.colour) == s.bg[i]);
      marks.push_back(same ? ' ' : '^');
      differs |= !same;
    }
    // A stretch that matches throughout adds nothing to the report.
    if (!differs) continue;
    const std::string where = std::to_string(s.row) + "@" + std::to_string(s.col);
    out << name_ << ":" << s.line << ": row " << s.row << " from column " << s.col << " differs\n"
        << "  want " << where << " |" << ToUtf8(s.text) << "|\n"
        << "  got  " << where << " |" << ToUtf8(gotText) << "|\n"
        << "  want fg |" << s.fg << "|\n"
        << "  got  fg |" << gotFg << "|\n"
        << "  want bg |" << s.bg << "|\n"
        << "  got  bg |" << gotBg << "|\n"
        << "          |" << marks << "|\n";
  }
  // The cursor is compared only when the fixture has a cursor line; if there are several, the last
  // one counts.
  if (cursor_ && screen.cursor() != *cursor_) {
    const auto [col, row] = screen.cursor();
    out << name_ << ": the cursor stands at " << col << "," << row << ", not at " << cursor_->first << ","
        << cursor_->second << "\n";
  }
  const std::string diff = out.str();
  // The legend comes only with a difference, because callers take an empty string as a match.
  return diff.empty() ? diff : diff + std::string(kLegend);
}

// The path starts at the source folder set at build time, so tests find the file from any working
// directory.
std::string ScreenFile(const std::string& name) { return std::string(KIV_SOURCE_DIR) + "/tests/e2e/screens/" + name; }

::testing::AssertionResult ShowsScreen(const std::string& name, const ScreenSource& screen) {
  const std::string diff = ExpectedScreen::Load(ScreenFile(name)).Compare(screen);
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << diff;
}

::testing::AssertionResult ShowsScreen(const std::string& name, const CallerScreen& screen) {
  return ShowsScreen(name, SourceOf(screen));
}

::testing::AssertionResult ShowsScreen(const std::string& name, const platform::TextScreen& screen) {
  return ShowsScreen(name, SourceOf(screen));
}

// The row line comes first because Parse ties the colours to the row before them. An empty bg is
// left out: its zero letters would not match the text's length, and without the line the
// background stays black. Each result ends in a line break, so several pins can be joined into one
// fixture.
std::string Pin(int row, int col, std::string_view utf8, std::string_view fg, std::string_view bg) {
  std::string s = std::to_string(row) + "@" + std::to_string(col) + " |" + std::string(utf8) + "|\n";
  s += "fg |" + std::string(fg) + "|\n";
  if (!bg.empty()) s += "bg |" + std::string(bg) + "|\n";
  return s;
}

::testing::AssertionResult ShowsPinned(const std::string& fixture, const ScreenSource& screen) {
  // The name "pinned" stands where a file's path would in the messages, and the line numbers count
  // within the given text.
  const std::string diff = ExpectedScreen::Parse(fixture, "pinned").Compare(screen);
  if (diff.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << diff;
}

::testing::AssertionResult ShowsPinned(const std::string& fixture, const CallerScreen& screen) {
  return ShowsPinned(fixture, SourceOf(screen));
}

::testing::AssertionResult ShowsPinned(const std::string& fixture, const platform::TextScreen& screen) {
  return ShowsPinned(fixture, SourceOf(screen));
}

// Lets a test put raw screen bytes into a fixture: byte DB becomes the three UTF-8 bytes of
// U+2588, which ToCells reads back as one cell.
std::string Utf8Of(std::string_view cp437) {
  return ToUtf8(std::vector<uint8_t>(cp437.begin(), cp437.end()));
}

}  // namespace kiv::test
