#pragma once
// Whether messages fit the paged message line: 47 visible columns a page, a
// page before the last with its page marker, at most six pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/Text.h"

namespace kiv::test {

constexpr size_t kMessageWidth = 47;
constexpr size_t kPageMarkerWidth = 8;  // "  [MORE]"
constexpr size_t kMaxPages = 6;

inline void ExpectFitsTheMessageLine(const std::string& message) {
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t bar; (bar = message.find('|', start)) != std::string::npos; start = bar + 1)
    pages.push_back(message.substr(start, bar - start));
  pages.push_back(message.substr(start));
  EXPECT_LE(pages.size(), kMaxPages) << message;
  for (size_t i = 0; i < pages.size(); ++i) {
    const size_t room = i + 1 < pages.size() ? kMessageWidth - kPageMarkerWidth : kMessageWidth;
    EXPECT_LE(util::VisibleLength(pages[i]), room) << "page " << i + 1 << " of " << message;
  }
}

inline void ExpectAllFitTheMessageLine(const std::vector<std::string>& said) {
  for (const std::string& m : said) ExpectFitsTheMessageLine(m);
}

}  // namespace kiv::test
