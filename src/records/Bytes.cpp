/*
 * Reads and writes length-prefixed text slots, holding the length to the slot's size both ways.
 */
#include "records/Bytes.h"

#include <algorithm>
#include <cstring>

namespace kiv::records::bytes {

std::string GetText(const uint8_t* p, size_t declared) {
  // A length byte of 200 in a 25-character slot gives 25 characters.
  const size_t n = std::min<size_t>(p[0], declared);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

void PutText(uint8_t* p, size_t declared, std::string_view s) {
  if (GetText(p, declared) == s) return;
  const size_t n = std::min(s.size(), declared);
  p[0] = static_cast<uint8_t>(n);
  std::memcpy(p + 1, s.data(), n);
}

}  // namespace kiv::records::bytes
