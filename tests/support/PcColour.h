#pragma once
// A text cell's colour in PC terms, for comparing the two screens.
#include <ostream>

namespace kiv::test {

struct PcColour {
  int fg = 7;  // 0..15
  int bg = 0;  // 0..7
  bool blink = false;
  bool operator==(const PcColour&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PcColour& c) {
  return os << "{fg " << c.fg << ", bg " << c.bg << (c.blink ? ", blink}" : "}");
}

}  // namespace kiv::test
