/*
 * A single pass reads sign, base and digits into a 64-bit value and gives 0 at the first thing
 * that does not fit. The hexadecimal entry only adds the "$" and uses the same pass.
 */
#include "door/ConfigNumber.h"

#include <string>

namespace kiv::door {

namespace {

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  return v < base ? v : -1;
}

}  // namespace

int32_t ConfigNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= text.size()) return 0;
  // Hexadecimal may use all 32 bits (a "$FFFFFFFF" is -1); decimal must fit.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int d = DigitValue(text[i], base);
    if (d < 0) return 0;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    // Tested after each digit, so the next multiplication starts from at most 0xFFFFFFFF and
    // cannot overflow 64 bits.
    if (value > limit) return 0;
  }
  uint32_t bits = static_cast<uint32_t>(value);
  // Unsigned negation also covers -2147483648, whose bits 0x80000000 negate to themselves.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

int32_t ConfigHex(std::string_view text) {
  // A sign would now follow the "$", so "-2F8" reads as 0.
  std::string s = "$";
  s += text;
  return ConfigNumber(s);
}

}  // namespace kiv::door
