/*
 * Reads the first word of a text as a signed 16-bit day number; on false, *day is left untouched.
 */
#include "util/DayNumber.h"

#include <charconv>
#include <climits>

namespace kiv::util {

bool ParseDayNumber(std::string_view text, int16_t* day) {
  // The DOS end-of-file mark, 0x1A, counts as a blank too.
  constexpr std::string_view kBlanks = " \t\r\n\x1A";
  const size_t a = text.find_first_not_of(kBlanks);
  if (a == std::string_view::npos) {
    *day = 0;
    return true;
  }
  const size_t b = text.find_first_of(kBlanks, a);
  const std::string_view word = text.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a);
  const size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  // A lone sign is refused. Seven characters at most, sign included, keep the value within a long,
  // so the range check below can refuse 32768.
  if (i >= word.size() || word.size() > 7 || word.find_first_not_of("0123456789", i) != std::string_view::npos) return false;
  // from_chars takes no plus sign; the digits after it are the value.
  long v = 0;
  std::from_chars(word.data() + (word[0] == '+' ? 1 : 0), word.data() + word.size(), v);
  if (v < INT16_MIN || v > INT16_MAX) return false;
  *day = static_cast<int16_t>(v);
  return true;
}

}  // namespace kiv::util
