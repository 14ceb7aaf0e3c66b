#pragma once
// The caller's terminal in tests: an 80 x 25 libvterm screen fed with every
// byte the caller received. It behaves as a BBS caller's ANSI terminal does:
// code page 437 characters; like a VT terminal, it leaves the cursor in
// place on a screen clear.
#include <cstdint>
#include <string>
#include <string_view>

#include "support/PcColour.h"

struct VTerm;
struct VTermScreen;

namespace kiv::test {

class CallerScreen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  // What the bytes fed in are: a BBS caller's code page 437, or the UTF-8
  // that a Linux terminal (the sysop's) is sent.
  enum class Bytes { Cp437, Utf8 };
  explicit CallerScreen(Bytes bytes = Bytes::Cp437);
  ~CallerScreen();
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;

  void Feed(std::string_view bytes);

  // Rows and columns are 1-based, as on the local screen.
  std::string RowText(int row) const;  // 80 characters, code page 437
  std::string RowTrimmed(int row) const;
  PcColour ColourAt(int col, int row) const;
  int CursorCol() const;
  int CursorRow() const;

 private:
  void Emit(std::string_view s);
  uint8_t ToCp437(uint32_t cp) const;

  Bytes bytes_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::string utf8Tail_;  // the start of a character whose rest is still to come
};

}  // namespace kiv::test
