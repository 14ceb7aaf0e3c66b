#pragma once
// Little-endian numbers and length-prefixed texts inside a record's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace kiv::records::bytes {

// An integer of sizeof(T) bytes, low byte first.
template <class T>
constexpr T GetLe(const uint8_t* p) {
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return static_cast<T>(static_cast<std::make_unsigned_t<T>>(v));
}

template <class T>
constexpr void PutLe(uint8_t* p, T value) {
  const auto v = static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
  for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A text slot of `declared` characters takes declared + 1 bytes: a length
// byte, then the characters. A length beyond the slot reads as the slot.
std::string GetText(const uint8_t* p, size_t declared);
// Cuts s to the slot; the slot's tail beyond the new length is left as it was,
// and a slot that already reads as s is not touched (not even a length byte
// the host left odd).
void PutText(uint8_t* p, size_t declared, std::string_view s);

}  // namespace kiv::records::bytes
