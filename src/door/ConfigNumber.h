#pragma once
// Numbers in configuration text and on the command line: an optional sign,
// an optional "$" for hexadecimal, then digits. Anything that is not such a
// number reads as 0; a wrong number in a node file is never an error.
#include <cstdint>
#include <string_view>

namespace kiv::door {

int32_t ConfigNumber(std::string_view text);

// A word that is hexadecimal without the "$" (I/O addresses such as 2F8).
int32_t ConfigHex(std::string_view text);

}  // namespace kiv::door
