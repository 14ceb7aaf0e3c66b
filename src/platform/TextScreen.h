#pragma once
// The PC's 80 x 25 text screen: cells of (character, attribute), a cursor, a
// text window and the current attribute. Writing follows a console: wrap at
// the window's right edge, scroll inside the window, BEL, BS, CR, LF.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kiv::platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// Attribute byte: foreground in bits 0-3, background in 4-6, blink in bit 7.
constexpr uint8_t MakeAttr(int fg, int bg) {
  return static_cast<uint8_t>((fg & 15) | ((bg & 7) << 4) | ((fg & 16) ? 0x80 : 0));
}

struct CursorShape {
  uint8_t start = 6;  // first scan line of the cursor (bit 5 set hides it)
  uint8_t end = 7;
  bool operator==(const CursorShape&) const = default;
};

class TextScreen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  static constexpr int kBytes = kCols * kRows * 2;
  using Bytes = std::array<uint8_t, kBytes>;

  TextScreen();

  // Cells, 1-based absolute positions. Out-of-range reads give a blank.
  Cell At(int col, int row) const;
  void Put(int col, int row, Cell c);  // out of range is ignored

  // Text window, absolute and inclusive. Clamped to the screen.
  void SetWindow(int left, int top, int right, int bottom);
  int WinLeft() const { return winLeft_; }
  int WinTop() const { return winTop_; }
  int WinRight() const { return winRight_; }
  int WinBottom() const { return winBottom_; }

  // Cursor, absolute. GotoXY outside the window leaves the cursor alone.
  int CursorCol() const { return col_; }
  int CursorRow() const { return row_; }
  void GotoXY(int col, int row);

  uint8_t Attr() const { return attr_; }
  void SetAttr(uint8_t a) { attr_ = a; }
  void SetForeground(int fg);  // 0..15, 16+ blinking
  void SetBackground(int bg);  // 0..7
  int Foreground() const { return (attr_ & 15) | ((attr_ & 0x80) ? 16 : 0); }
  int Background() const { return (attr_ >> 4) & 7; }

  // Console output of one character (code page 437).
  void Write(uint8_t c);
  // The PC's picture of c at the cursor, also for the codes Write acts on.
  void WriteGlyph(uint8_t c);
  // Glyphs only (no code Write acts on), as WriteGlyph on each in turn.
  void WriteGlyphs(std::string_view glyphs);
  void Write(const std::string_view text);
  void WriteLine(const std::string_view text);  // text + CR LF
  void ClearWindow();                   // blanks in the current attribute, cursor to top left
  void ClearToEndOfLine();              // from the cursor to the window's right edge

  CursorShape Shape() const { return shape_; }
  void SetShape(CursorShape s) { shape_ = s; ++version_; }
  bool CursorHidden() const { return (shape_.start & 0x20) != 0; }

  // The 4000 bytes of video memory, for screen save and restore.
  Bytes SaveBytes() const;
  void RestoreBytes(const Bytes& b);

  // Called on BEL; the platform rings the speaker or the terminal bell.
  void OnBell(std::function<void()> f) { bell_ = std::move(f); }

  // Increases on every change, so a presenter can skip an unchanged screen.
  uint64_t Version() const { return version_; }

 private:
  void PutGlyph(uint8_t c);  // at the cursor, which moves on (wrapping in the window)
  void ScrollUp();
  void NewLine();

  std::array<Cell, kCols * kRows> cells_{};
  int winLeft_ = 1, winTop_ = 1, winRight_ = kCols, winBottom_ = kRows;
  int col_ = 1, row_ = 1;
  uint8_t attr_ = 7;
  CursorShape shape_{};
  std::function<void()> bell_;
  uint64_t version_ = 0;
};

}  // namespace kiv::platform
