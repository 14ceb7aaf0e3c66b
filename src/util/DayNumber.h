#pragma once
// The host game's day number as time.dat holds it: the first
// whitespace-separated word of the text, a 16-bit signed number.
#include <cstdint>
#include <string_view>

namespace kiv::util {

// False when the first word is no number or does not fit 16 bits; a text
// of blanks only is day 0.
bool ParseDayNumber(std::string_view text, int16_t* day);

}  // namespace kiv::util
