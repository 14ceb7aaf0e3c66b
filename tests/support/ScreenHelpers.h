#pragma once
// Reading the local TextScreen back in tests.
#include <string>

#include "platform/TextScreen.h"
#include "support/PcColour.h"

namespace kiv::test {

// The 80 characters of a row (1-based), code page 437.
inline std::string RowText(const platform::TextScreen& s, int row) {
  std::string out;
  for (int c = 1; c <= platform::TextScreen::kCols; ++c) out.push_back(static_cast<char>(s.At(c, row).ch));
  return out;
}

// A row without its trailing blanks, for short expectations.
inline std::string RowTrimmed(const platform::TextScreen& s, int row) {
  std::string t = RowText(s, row);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// All 25 rows, trimmed at the right, one line each.
inline std::string ScreenText(const platform::TextScreen& s) {
  std::string all;
  for (int r = 1; r <= platform::TextScreen::kRows; ++r) all += RowTrimmed(s, r) + "\n";
  return all;
}

inline PcColour ColourAt(const platform::TextScreen& s, int col, int row) {
  const uint8_t a = s.At(col, row).attr;
  return PcColour{a & 15, (a >> 4) & 7, (a & 0x80) != 0};
}

// The colour the screen will write its next character in.
inline PcColour PenColour(const platform::TextScreen& s) {
  return PcColour{s.Foreground() & 15, s.Background(), (s.Foreground() & 16) != 0};
}

}  // namespace kiv::test
