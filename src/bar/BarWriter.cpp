#include "bar/BarWriter.h"

#include <array>

#include "bar/MessageLines.h"
#include "term/Input.h"
#include "term/Output.h"
#include "util/ColourCodes.h"
#include "util/Text.h"

namespace kiv::bar {

namespace {

// A colour code's effect: a foreground or a background, or none.
struct CodeColour {
  enum Kind { None, Foreground, Background } kind = None;
  int colour = 0;
};

constexpr CodeColour ColourOfCode(char code) {
  if (const int fg = util::PlainForeground(code); fg >= 0) return {CodeColour::Foreground, fg};
  switch (code) {
    case '~': return {CodeColour::Foreground, 0};
    case '^': case '&': case ')': return {CodeColour::Background, 0};
    case '(': return {CodeColour::Background, 2};
    case '*': return {CodeColour::Background, 4};
    case '_': return {CodeColour::Background, 7};
    default:
      return {};  // the bar's texts use no other codes; anything else is dropped
  }
}

// Looked up for every code of every cell the bar draws.
constexpr std::array<CodeColour, 256> kCodeColours = [] {
  std::array<CodeColour, 256> t{};
  for (size_t c = 0; c < t.size(); ++c) t[c] = ColourOfCode(static_cast<char>(c));
  return t;
}();

const CodeColour& ColourOf(char code) { return kCodeColours[static_cast<uint8_t>(code)]; }

}  // namespace

void BarWriter::SetColour(char code) {
  const CodeColour& c = ColourOf(code);
  if (c.kind == CodeColour::Foreground) output_.SetForeground(c.colour);
  if (c.kind == CodeColour::Background) output_.SetBackground(c.colour);
}

bool BarWriter::ColourChanges(char code) const {
  const CodeColour& c = ColourOf(code);
  if (c.kind == CodeColour::None || !output_.ColourReady()) return false;
  if (c.kind == CodeColour::Foreground) return c.colour != output_.CurrentForeground();
  return c.colour != output_.CurrentBackground();
}

// The bar's texts hold no commands: a code below 32 in them is a picture
// (the knife's arrowheads, the cards' suits). A code cut off at the end of
// a piece is dropped.
void BarWriter::Run::Add(std::string_view coded) {
  for (size_t i = 0; i < coded.size(); ++i) {
    if (coded[i] != '`') {
      if (size_ == text_.size()) Finish();
      text_[size_++] = coded[i];
      continue;
    }
    if (++i == coded.size()) break;
    if (writer_.ColourChanges(coded[i])) {
      Finish();
      writer_.SetColour(coded[i]);
    }
  }
}

void BarWriter::Run::Finish() {
  if (size_ == 0) return;
  const size_t n = size_;
  size_ = 0;
  writer_.output_.WritePictures(std::string_view(text_.data(), n));
}

void BarWriter::WriteCodes(std::string_view text) {
  Run run(*this);
  run.Add(text);
  run.Finish();
}

void BarWriter::Write(std::string_view text) {
  WriteCodes(text);
  output_.SetBackground(0);
}

void BarWriter::WriteLine(std::string_view text) {
  WriteCodes(text);
  output_.WriteRawLine("");
  output_.SetBackground(0);
}

namespace {
uint8_t Directions(uint8_t k) {
  switch (k) {
    case '8': return dir::kUp;
    case '4': return dir::kLeft;
    case '6': return dir::kRight;
    case '2': return dir::kDown;
    default: return k;
  }
}
uint8_t Upper(uint8_t k) { return k >= 'a' && k <= 'z' ? static_cast<uint8_t>(k - 32) : k; }
}  // namespace

uint8_t BarWriter::ReadKey() { return Directions(input_.ReadChar()); }

std::optional<uint8_t> BarWriter::UpperKeyIfWaiting() {
  const std::optional<uint8_t> k = input_.ReadCharIfWaiting();
  if (!k) return k;
  return Upper(Directions(*k));
}

uint8_t BarWriter::WaitForKey() {
  while (!input_.KeyWaiting()) {
    if (tick_) tick_();
    input_.GiveUpTimeSlice();
  }
  return ReadKey();
}

uint8_t BarWriter::WaitForUpperKey() { return Upper(WaitForKey()); }

// The filler comes out one short when the text's width and the line's
// differ by an odd number: one more blank clears the line to its end.
void BarWriter::Centred(int column, int row, int width, std::string_view text) {
  output_.MoveCursor(column, row);
  std::string line = util::Centre(text, width);
  const int shown = static_cast<int>(util::VisibleLength(line));
  if (shown < width) line += std::string(static_cast<size_t>(width - shown), ' ');
  Write(line);
}

void BarWriter::ShowMessage(std::string_view text) {
  const std::vector<std::string> pages = MessagePages(text);
  for (size_t i = 0; i < pages.size(); ++i) {
    Centred(kMessageLine.column, kMessageLine.row, kMessageLine.width, pages[i]);
    if (i + 1 < pages.size()) WaitForKey();
  }
}

void BarWriter::ShowUpper(std::string_view text) {
  Centred(kUpperGameLine.column, kUpperGameLine.row, kUpperGameLine.width, text);
}
void BarWriter::ShowLower(std::string_view text) {
  Centred(kLowerGameLine.column, kLowerGameLine.row, kLowerGameLine.width, text);
}

std::string BarWriter::Number(int32_t n) { return util::Decimal(n); }
std::string BarWriter::NumberWithCommas(int32_t n) { return util::WithSeparators(n); }

}  // namespace kiv::bar
