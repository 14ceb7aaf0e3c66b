#pragma once
// A part of a screen as a test expects it: rows of text from a corner, and a
// colour map of the same shape, one letter a cell naming its foreground
// colour by a legend ('.' for a cell whose colour does not matter), and if
// need be a map of backgrounds, a digit 0-7 a cell. Holds on the local
// screen and on the caller's alike.
#include <map>
#include <string>
#include <vector>

#include "platform/TextScreen.h"
#include "support/CallerScreen.h"
#include "support/ScreenHelpers.h"

namespace kiv::test {

struct ScreenPart {
  int col, row;                      // the top left corner
  std::vector<std::string> text;     // code page 437
  std::vector<std::string> colours;  // empty: colours not held
  std::vector<std::string> backgrounds = {};
};

using ColourLegend = std::map<char, int>;  // letter -> foreground 0..15

namespace detail {
template <class CharAt, class ColourAt>
std::string PartMismatch(const ScreenPart& want, const ColourLegend& legend, CharAt ch, ColourAt colour) {
  std::string text, colours, diff;
  for (size_t r = 0; r < want.text.size(); ++r) {
    const int row = want.row + static_cast<int>(r);
    std::string gotText, gotColours, gotBackgrounds;
    for (size_t c = 0; c < want.text[r].size(); ++c) {
      const int col = want.col + static_cast<int>(c);
      gotText.push_back(ch(col, row));
      const char wantedBg = r < want.backgrounds.size() && c < want.backgrounds[r].size() ? want.backgrounds[r][c] : '.';
      gotBackgrounds.push_back(wantedBg == '.' ? '.' : static_cast<char>('0' + colour(col, row).bg));
      const int fg = colour(col, row).fg;
      char letter = '?';
      for (const auto& [k, v] : legend)
        if (v == fg) letter = k;
      const char wanted = r < want.colours.size() && c < want.colours[r].size() ? want.colours[r][c] : '.';
      gotColours.push_back(wanted == '.' ? '.' : letter);
    }
    if (gotText != want.text[r]) diff += "row " + std::to_string(row) + " text \"" + gotText + "\"\n";
    if (r < want.colours.size() && gotColours != want.colours[r])
      diff += "row " + std::to_string(row) + " colours \"" + gotColours + "\"\n";
    if (r < want.backgrounds.size() && gotBackgrounds != want.backgrounds[r])
      diff += "row " + std::to_string(row) + " backgrounds \"" + gotBackgrounds + "\"\n";
  }
  return diff;
}
}  // namespace detail

// Empty when the screen holds the part; else the rows that differ, as held.
inline std::string PartMismatch(const platform::TextScreen& s, const ScreenPart& want, const ColourLegend& legend) {
  return detail::PartMismatch(
      want, legend, [&](int c, int r) { return static_cast<char>(s.At(c, r).ch); },
      [&](int c, int r) { return ColourAt(s, c, r); });
}
inline std::string PartMismatch(const CallerScreen& s, const ScreenPart& want, const ColourLegend& legend) {
  return detail::PartMismatch(
      want, legend, [&](int c, int r) { return s.RowText(r)[static_cast<size_t>(c - 1)]; },
      [&](int c, int r) { return s.ColourAt(c, r); });
}

}  // namespace kiv::test
