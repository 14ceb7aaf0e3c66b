#include "bar/BarWriter.h"

#include "bar/MessageLines.h"
#include "term/Input.h"
#include "term/Output.h"
#include "util/ColourCodes.h"
#include "util/Text.h"

namespace kiv::bar {

void BarWriter::SetColour(char code) {
  term::Output& out = output_;
  if (const int fg = util::PlainForeground(code); fg >= 0) {
    out.SetForeground(fg);
    return;
  }
  switch (code) {
    case '~': out.SetForeground(0); return;
    case '^': case '&': case ')': out.SetBackground(0); return;
    case '(': out.SetBackground(2); return;
    case '*': out.SetBackground(4); return;
    case '_': out.SetBackground(7); return;
    default:
      return;  // the bar's texts use no other codes; anything else is dropped
  }
}

// The bar's texts hold no commands: a code below 32 in them is a picture
// (the knife's arrowheads, the cards' suits).
void BarWriter::WriteCodes(std::string_view text) {
  size_t start = 0;
  while (true) {
    size_t p = text.find('`', start);
    if (p == std::string_view::npos) break;
    if (p > start) output_.WritePictures(text.substr(start, p - start));
    if (p + 1 < text.size()) SetColour(text[p + 1]);
    start = p + 2;
    if (start >= text.size()) break;
  }
  if (start < text.size()) output_.WritePictures(text.substr(start));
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
