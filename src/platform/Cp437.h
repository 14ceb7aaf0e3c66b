#pragma once
// Code page 437, the PC's character set, as Unicode: iconv's table for the
// printable codes, and the PC's own glyphs for 1-31 and 127, which iconv
// gives as control characters.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kiv::platform {

class Cp437 {
 public:
  // Built once; a missing iconv table leaves '?' for codes above 127.
  static const Cp437& Table();
  char32_t ToUnicode(uint8_t c) const { return map_[c]; }
  // The code that shows as u; -1 when code page 437 has none.
  int FromUnicode(char32_t u) const;
  // The glyph of code c in UTF-8 (iconv's encoding of ToUnicode(c)).
  std::string_view Utf8(uint8_t c) const { return utf8_[c]; }

 private:
  Cp437();
  std::array<char32_t, 256> map_{};
  std::array<std::pair<char32_t, uint8_t>, 256> back_{};  // sorted by character
  std::array<std::string, 256> utf8_{};
};

}  // namespace kiv::platform
