/*
 * Console output ends up in one row-by-row array of cells: text is fed byte by byte, control codes
 * move the cursor or ring, and other bytes are stored at the cursor, wrapping and scrolling inside
 * the window. The cell writes at the cursor have no range check; they rely on the window lying on
 * the screen and the cursor inside the window. Public calls that change cells, cursor or window
 * raise the version, while the private helpers leave that to their caller.
 */
#include "platform/TextScreen.h"

#include <algorithm>

namespace kiv::platform {

TextScreen::TextScreen() { cells_.fill(Cell{}); }

Cell TextScreen::At(int col, int row) const {
  if (col < 1 || col > kCols || row < 1 || row > kRows) return Cell{};
  return cells_[(row - 1) * kCols + (col - 1)];
}

void TextScreen::Put(int col, int row, Cell c) {
  if (col < 1 || col > kCols || row < 1 || row > kRows) return;
  cells_[(row - 1) * kCols + (col - 1)] = c;
  ++version_;
}

void TextScreen::SetWindow(int left, int top, int right, int bottom) {
  // Right and bottom are clamped against the new left and top, so a reversed window shrinks
  // instead of inverting: 70,5,20,3 becomes column 70, row 5.
  left = std::clamp(left, 1, kCols);
  right = std::clamp(right, left, kCols);
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, top, kRows);
  winLeft_ = left;
  winTop_ = top;
  winRight_ = right;
  winBottom_ = bottom;
  col_ = std::clamp(col_, winLeft_, winRight_);
  row_ = std::clamp(row_, winTop_, winBottom_);
  ++version_;
}

void TextScreen::GotoXY(int col, int row) {
  if (col < winLeft_ || col > winRight_ || row < winTop_ || row > winBottom_) return;
  col_ = col;
  row_ = row;
  ++version_;
}

void TextScreen::SetForeground(int fg) {
  // Bit 4 of the colour moves to the blink bit: 20 on attribute 17h keeps background 10h and gives
  // 94h.
  attr_ = static_cast<uint8_t>((attr_ & 0x70) | (fg & 15) | ((fg & 16) ? 0x80 : 0));
}

void TextScreen::SetBackground(int bg) {
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((bg & 7) << 4));
}

void TextScreen::ScrollUp() {
  // Runs top down so that a row is copied before it is overwritten; r * kCols is already the row
  // below, as rows count from 1.
  for (int r = winTop_; r < winBottom_; ++r)
    for (int c = winLeft_; c <= winRight_; ++c)
      cells_[(r - 1) * kCols + (c - 1)] = cells_[r * kCols + (c - 1)];
  for (int c = winLeft_; c <= winRight_; ++c)
    cells_[(winBottom_ - 1) * kCols + (c - 1)] = Cell{' ', attr_};
}

void TextScreen::NewLine() {
  // The column stays, so a line feed alone goes straight down.
  if (row_ < winBottom_)
    ++row_;
  else
    ScrollUp();
}

void TextScreen::Write(uint8_t c) {
  ++version_;
  switch (c) {
    case 7:
      if (bell_) bell_();
      return;
    case 8:
      if (col_ > winLeft_) --col_;
      return;
    case 10:
      NewLine();
      return;
    case 13:
      col_ = winLeft_;
      return;
    default:
      break;
  }
  WriteGlyph(c);
}

void TextScreen::WriteGlyph(uint8_t c) {
  ++version_;
  PutGlyph(c);
}

void TextScreen::PutGlyph(uint8_t c) {
  cells_[(row_ - 1) * kCols + (col_ - 1)] = Cell{c, attr_};
  if (col_ < winRight_) {
    ++col_;
  } else {
    // Wraps at once, so a glyph in the window's bottom right cell scrolls the window.
    col_ = winLeft_;
    NewLine();
  }
}

void TextScreen::WriteGlyphs(std::string_view glyphs) {
  ++version_;
  for (char ch : glyphs) PutGlyph(static_cast<uint8_t>(ch));
}

void TextScreen::Write(std::string_view text) {
  for (char ch : text) Write(static_cast<uint8_t>(ch));
}

void TextScreen::WriteLine(std::string_view text) {
  Write(text);
  Write(13);
  Write(10);
}

void TextScreen::ClearWindow() {
  for (int r = winTop_; r <= winBottom_; ++r)
    for (int c = winLeft_; c <= winRight_; ++c) cells_[(r - 1) * kCols + (c - 1)] = Cell{' ', attr_};
  col_ = winLeft_;
  row_ = winTop_;
  ++version_;
}

void TextScreen::ClearToEndOfLine() {
  for (int c = col_; c <= winRight_; ++c) cells_[(row_ - 1) * kCols + (c - 1)] = Cell{' ', attr_};
  ++version_;
}

TextScreen::Bytes TextScreen::SaveBytes() const {
  Bytes b{};
  for (size_t i = 0; i < cells_.size(); ++i) {
    b[2 * i] = cells_[i].ch;
    b[2 * i + 1] = cells_[i].attr;
  }
  return b;
}

void TextScreen::RestoreBytes(const Bytes& b) {
  for (size_t i = 0; i < cells_.size(); ++i) cells_[i] = Cell{b[2 * i], b[2 * i + 1]};
  ++version_;
}

}  // namespace kiv::platform
