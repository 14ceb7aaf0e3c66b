#pragma once
// Names the host game's files hand us (players, planets) may hold any byte.
// Before one reaches the message line its control bytes go: a stray escape
// or line feed would move the caller's cursor or break the bar screen.
#include <string>
#include <string_view>

#include "util/Text.h"

namespace kiv::encounters {

inline std::string WithoutControlBytes(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b != 127) r += c;
  }
  return r;
}

// Such a name as the bar's writer is to show it: its bytes, never its
// page breaks or colour codes.
inline std::string HostName(std::string_view s) { return util::BarPlainText(WithoutControlBytes(s)); }

}  // namespace kiv::encounters
