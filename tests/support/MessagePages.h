#pragma once
// The paged message line's room: 47 columns a page, and a page that is not
// the last also carries the page marker.
#include <string>
#include <string_view>

#include "util/Text.h"

namespace kiv::test {

constexpr int kMessageWidth = 47;
constexpr int kMarkerWidth = 8;  // "  [MORE]"

// The first page of `message` that does not fit the line, or "".
inline std::string TooWidePage(std::string_view message) {
  size_t start = 0;
  for (;;) {
    const size_t bar = message.find('|', start);
    const bool last = bar == std::string_view::npos;
    const std::string_view page = message.substr(start, last ? std::string_view::npos : bar - start);
    const int width = static_cast<int>(util::VisibleLength(page)) + (last ? 0 : kMarkerWidth);
    if (width > kMessageWidth) return std::string(page);
    if (last) return "";
    start = bar + 1;
  }
}

}  // namespace kiv::test
