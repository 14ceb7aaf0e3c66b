#pragma once
// The host game's hand-off file INFO.<n>: who the caller is and how the
// caller is connected. Unlike the node file, a bad number here is a fault
// of the host game and ends the program with a run-time error.
#include <cstdint>
#include <string>
#include <vector>

namespace kiv::door {

struct HandOff {
  int16_t playerNumber = 0;
  uint8_t comPort = 0;  // 0: the caller sits at the local keyboard
  int32_t baudRate = 0;
  int16_t timeLimit = 0;
  uint8_t graphicsMode = 0;
};

std::string HandOffFileName(int node);  // "INFO.<n>"

// Reads lines 17 to 21. Returns 0, or the run-time error number when a number
// line is missing, is not a number or does not fit its field.
int ParseHandOff(const std::vector<std::string>& lines, HandOff& out);

}  // namespace kiv::door
