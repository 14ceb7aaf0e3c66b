#pragma once
// The question asked at a regular's table. The data compiler builds it too,
// so that a regular's name is measured on the message line as it is shown.
#include <string>
#include <string_view>

namespace kiv::bar {

inline std::string TalkPrompt(std::string_view name) {
  return "`9Talk to " + std::string(name) + "? [`!N`9]:`% ";
}

}  // namespace kiv::bar
