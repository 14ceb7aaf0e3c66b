/*
 * Builds the bulletin as one string of ANSI colour sequences and text, in the order the screen
 * shows it. Bulletin makes one Lines and hands it to Title and Chickens in turn; they add coloured
 * pieces with Put and close a row with End, so the order of calls is the order on screen. Columns
 * are padded before Put turns a piece into UTF-8, because the Fit functions count bytes.
 */
#include "stats/Renderers.h"
#include "stats/ShownText.h"
#include "term/Output.h"

namespace kiv::stats {

namespace {

// PC colours.
constexpr int kBlue = 1, kCyan = 3, kGrey = 7, kDarkGrey = 8, kLightGreen = 10, kLightCyan = 11, kLightRed = 12,
              kYellow = 14, kWhite = 15;

constexpr size_t kWidth = 79;  // a full 80th column would wrap on some terminals
constexpr size_t kName = 25;
constexpr size_t kTopTen = 10;
constexpr char kRule = '\xC4';  // a single horizontal line

// One bulletin line at a time, in coloured pieces of code-page-437 text.
class Lines {
 public:
  explicit Lines(Charset charset) : charset_(charset) {}
  Lines& Put(int fg, int bg, std::string_view cp437) {
    out_ += "\x1b[0;";
    // Colours from 8 up are shown through bold. The 0 that opens each sequence clears the bold of
    // the piece before, so grey after yellow is not bright.
    if (fg >= 8) out_ += "1;";
    out_ += std::to_string(term::AnsiForegroundCode(fg)) + ";" + std::to_string(term::AnsiBackgroundCode(bg)) + "m";
    // Control codes go first: an ESC in a name becomes "?" and cannot start a sequence, in either
    // charset.
    const std::string text = PrintableCp437(cp437);
    out_ += charset_ == Charset::Utf8 ? Utf8Of(text) : text;
    return *this;
  }
  Lines& Put(int fg, std::string_view cp437) { return Put(fg, 0, cp437); }
  void End() { out_ += "\x1b[0m\r\n"; }
  std::string Take() { return std::move(out_); }

 private:
  Charset charset_;
  std::string out_;
};

void Title(const BarReport& r, Lines& l) {
  const std::string name = " " + r.barName;
  const std::string date = r.date + " ";
  // "The Kiv" with a 16-character date leaves 79 - 8 - 17 = 54 blanks. Longer texts would wrap the
  // unsigned subtraction, so they get one blank and FitLeft cuts the end.
  const size_t gap = name.size() + date.size() < kWidth ? kWidth - name.size() - date.size() : 1;
  l.Put(kWhite, kBlue, FitLeft(name + std::string(gap, ' ') + date, kWidth));
  l.End();
}

void ChickenRow(size_t rank, const ChickenRow& c, Lines& l) {
  // The widths 5 + 25 + 8 + 8 + 9 + 24 make 79 and must match the heading row in Chickens.
  l.Put(kDarkGrey, FitRight(std::to_string(rank), 4) + " ")
      .Put(kWhite, FitLeft(c.name, kName))
      .Put(kLightGreen, FitRight(Grouped(c.wins), 8))
      .Put(kLightRed, FitRight(Grouped(c.losses), 8))
      .Put(kYellow, FitRight(OddsShown(c.odds), 9))
      .Put(kGrey, FitRight(Grouped(c.speed), 8) + FitRight(Grouped(c.power), 8) + FitRight(Grouped(c.stamina), 8));
  l.End();
}

void Chickens(const BarReport& r, Lines& l) {
  l.Put(kYellow, " The Mutant Chicken Races");
  l.End();
  l.Put(kCyan, "     " + FitLeft("Chicken", kName) + "    Wins  Losses     Odds   Speed   Power Stamina");
  l.End();
  l.Put(kDarkGrey, std::string(kWidth, kRule));
  l.End();
  // Eight other rows surround these, so ten chickens give 18 rows and three give 11.
  for (size_t i = 0; i < r.chickens.size() && i < kTopTen; ++i) ChickenRow(i + 1, r.chickens[i], l);
  l.Put(kDarkGrey, std::string(kWidth, kRule));
  l.End();
}

}  // namespace

// Starts on a cleared screen; 18 rows, each ending in CR LF.
std::string Bulletin(const BarReport& r, Charset charset) {
  Lines l(charset);
  std::string out = "\x1b[0m\x1b[2J\x1b[H";
  Title(r, l);
  l.End();
  Chickens(r, l);
  l.End();
  l.Put(kLightCyan, " Today's visitors: ").Put(kWhite, Grouped(static_cast<int64_t>(r.visitors.size())));
  l.Put(kCyan, "   (host day " + std::to_string(r.hostDay) + ")");
  l.End();
  return out + l.Take();
}

}  // namespace kiv::stats
