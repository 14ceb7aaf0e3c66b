#pragma once
// Whether a text written in code fits the paged message line as the bar's
// writer pages it (the texts of data/ are held to this by the data compiler).
#include <string>
#include <string_view>

#include "bar/MessageLines.h"
#include "util/Text.h"

namespace kiv::test {

// Empty when every page fits; otherwise the first page that does not.
inline std::string MessageOverrun(std::string_view text) {
  const auto pages = bar::MessagePages(text);
  for (size_t i = 0; i < pages.size(); ++i) {
    const int columns = bar::VisibleColumns(pages[i]);
    if (columns > bar::kMessageLine.width)
      return "page " + std::to_string(i + 1) + " is " + std::to_string(columns) + " columns: \"" +
             util::StripCodes(pages[i]) + "\"";
  }
  return "";
}

}  // namespace kiv::test
