#include "util/DayNumber.h"

#include <climits>
#include <string>

namespace kiv::util {

bool ParseDayNumber(std::string_view text, int16_t* day) {
  constexpr std::string_view kBlanks = " \t\r\n\x1A";
  const size_t a = text.find_first_not_of(kBlanks);
  if (a == std::string_view::npos) {
    *day = 0;
    return true;
  }
  const size_t b = text.find_first_of(kBlanks, a);
  const std::string word(text.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
  const size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (i >= word.size() || word.size() > 7 || word.find_first_not_of("0123456789", i) != std::string::npos) return false;
  const long v = std::stol(word);
  if (v < INT16_MIN || v > INT16_MAX) return false;
  *day = static_cast<int16_t>(v);
  return true;
}

}  // namespace kiv::util
