#pragma once
// What a line layer does with a write: the runs of bytes it passes on as
// they are go to the line below whole, every other byte through its own
// Send. A screen is mostly such runs, and a byte at a time costs a call
// through every layer.
#include <cstdint>
#include <string_view>

#include "term/CallerLine.h"

namespace kiv::serial {

// asTheyAre(b) is asked of each byte in turn, after the bytes before it
// were sent, so it may look at what sending them changed.
template <class AsTheyAre, class SendOne>
void SendInRuns(std::string_view bytes, term::CallerLine& below, AsTheyAre asTheyAre, SendOne sendOne) {
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (asTheyAre(b)) continue;
    if (i > start) below.SendText(bytes.substr(start, i - start));
    sendOne(b);
    start = i + 1;
  }
  if (start < bytes.size()) below.SendText(bytes.substr(start));
}

}  // namespace kiv::serial
