#pragma once
// Texts from the files made safe to show. Names come from players and the
// files may be damaged, so a name can hold any byte: every control code is
// shown as a glyph or a "?", never sent as a control. Widths are counted in
// code-page-437 characters, one column each.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::stats {

// The text in UTF-8: each code as its code-page-437 glyph (1-31 and 127
// included, 0 as a blank).
std::string Utf8Of(std::string_view cp437);
// The text for a code-page-437 terminal: control codes become "?".
std::string PrintableCp437(std::string_view cp437);
// Cut to `width` characters, or filled out with blanks to it.
std::string FitLeft(std::string_view s, size_t width);
// Right-aligned in `width`; a longer text is kept whole.
std::string FitRight(std::string_view s, size_t width);
// 1234567 as "1,234,567".
std::string Grouped(int64_t n);
// The race's odds as shown: "9-1".
std::string OddsShown(int32_t ratio);

}  // namespace kiv::stats
