/*
 * Splits a message into pages and counts the columns a coded text takes.
 */
#include "bar/MessageLines.h"

namespace kiv::bar {

std::vector<std::string> MessagePages(std::string_view text) {
  std::vector<std::string> pages;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    // The last page allowed takes the whole rest. An empty text still gives one empty page.
    if (bar == std::string_view::npos || static_cast<int>(pages.size()) == kMaxPages - 1) {
      pages.emplace_back(text.substr(start));
      return pages;
    }
    pages.push_back(std::string(text.substr(start, bar - start)) + std::string(kPageMarker));
    start = bar + 1;
  }
}

// The page marker, for one, is 14 characters but 8 columns.
int VisibleColumns(std::string_view text) {
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '`')
      ++i;  // the code's character; a backtick at the very end is dropped
    else
      ++n;
  }
  return n;
}

}  // namespace kiv::bar
