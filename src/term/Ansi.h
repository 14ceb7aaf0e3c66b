#pragma once
// The ANSI interpreter for the local screen: carries out the escape sequences
// of a text on the local TextScreen. Two writers with separate state: the
// escape-only writer (state kept across calls) and the coded writer that also
// understands the backtick codes (state cleared per call).
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::platform {
class TextScreen;
}

namespace kiv::term {

class AnsiState {
 public:
  bool inEscape = false;
  bool justAfterEsc = false;
  std::string sequence;  // at most 255 characters
  bool bold = false;
  bool blink = false;
  bool resetSeen = false, attributeSeen = false, foregroundSeen = false, backgroundSeen = false;
  int foregroundIndex = 0;
  int savedColumn = 0, savedRow = 0;
};

class Ansi {
 public:
  explicit Ansi(platform::TextScreen& screen) : screen_(screen) {}

  void AnsiWrite(std::string_view text);
  void AnsiCodedWrite(std::string_view text);
  void AnsiReset();

  const AnsiState& WriteState() const { return write_; }
  const AnsiState& CodedState() const { return coded_; }

 private:
  void Interpret(AnsiState& st, std::string_view text, bool coded);
  void Collect(AnsiState& st, uint8_t c);
  void CarryOut(AnsiState& st);
  void ColourHandler(AnsiState& st);
  void Apply(AnsiState& st, int n);
  void Settle(AnsiState& st);
  void Step(int dCol, int dRow);
  void Goto(const AnsiState& st);
  // A backtick code at text[pos]; returns the characters it took after it.
  size_t CodedColour(AnsiState& st, std::string_view text, size_t pos);
  void Tab();
  void Foreground(int c);
  void Background(int b);

  platform::TextScreen& screen_;
  AnsiState write_;
  AnsiState coded_;
};

}  // namespace kiv::term
