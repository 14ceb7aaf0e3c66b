#pragma once
// Where the caller's cursor stands, followed from every byte sent to the
// caller, so a cursor move can be the shortest one: relative, a carriage
// return, a backspace, or nothing at all. Anything whose effect on the
// caller's cursor is not certain (a wrap at the last column, a clear, a
// sequence this does not follow, output thrown away) makes the place
// unknown, and the next move is absolute again.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::term {

class CallerCursor {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 24;  // the program's rows; a caller's 25th is never addressed

  // The bytes as they go to the caller.
  void Sent(std::string_view bytes);
  void Forget() { known_ = false; }

  bool Known() const { return known_; }
  int Col() const { return col_; }
  int Row() const { return row_; }

  // The fewest bytes that take the caller's cursor to (col, row), both
  // within the screen; empty when it stands there already.
  std::string MoveTo(int col, int row) const;

 private:
  enum class State : uint8_t { Text, Escape, Sequence };
  void Byte(uint8_t c);
  void TextByte(uint8_t c);
  // A printable byte at a known place: at the last column one terminal
  // wraps at once, another on the next character, so the place is then no
  // longer certain.
  void Printed() { PrintedRun(1); }
  // n printable bytes at a known place: the place is lost at the last column.
  void PrintedRun(size_t n) {
    if (static_cast<size_t>(col_) + n <= kCols) {
      col_ += static_cast<int>(n);
    } else {
      col_ = kCols + 1;
      known_ = false;
    }
  }
  void SequenceEnd(char final);
  void Place(int col, int row);

  bool known_ = false;
  int col_ = 1, row_ = 1;
  State state_ = State::Text;
  std::string params_;  // of the control sequence being read
};

}  // namespace kiv::term
