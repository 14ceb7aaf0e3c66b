#pragma once
// What a terminal type's name says of the charset the terminal speaks.
#include <optional>
#include <string_view>

namespace kiv::serial {

// true for UTF-8, false for code page 437, nothing where the name says
// neither (the terminal is then asked). The name is matched in lower case.
std::optional<bool> TypeSpeaksUtf8(std::string_view type);

}  // namespace kiv::serial
