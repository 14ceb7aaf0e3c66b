#pragma once
// The three message lines inside the bar screen and how the paged one splits
// a message into pages. The bar's writer draws by these, and the data
// compiler measures the bar's texts against them.
#include <string>
#include <string_view>
#include <vector>

namespace kiv::bar {

struct LinePlace {
  int column, row, width;
  const char* name;
};
inline constexpr LinePlace kMessageLine{15, 22, 47, "message line"};
inline constexpr LinePlace kUpperGameLine{13, 14, 54, "upper game line"};
inline constexpr LinePlace kLowerGameLine{14, 18, 54, "lower game line"};

// Ends every page of a message but the last; the caller presses a key there.
inline constexpr std::string_view kPageMarker = "  `![`9MORE`!]";
inline constexpr int kMaxPages = 6;

// The pages of a message as the message line shows them: "|" ends a page,
// and every page but the last carries the page marker. What follows the
// fifth "|" stays on the sixth page, any further "|" shown as it is.
std::vector<std::string> MessagePages(std::string_view text);

// The columns a text takes when the bar's writer draws it: a backtick and
// the character after it are a colour code and take none.
int VisibleColumns(std::string_view text);

}  // namespace kiv::bar
