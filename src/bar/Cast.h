#pragma once
// Who sits where: the character numbers (each also the floor cell code of
// that character's table) and the cell codes of the furniture.
#include <cstdint>

namespace kiv::bar {

namespace who {
constexpr int kTrader = 1, kVessaly = 2, kWelka = 3, kKiv = 4, kTamsel = 5, kGorlen = 6, kTovik = 7,
              kKresk = 8, kDarro = 9;
constexpr int kFirst = kTrader, kLast = kDarro;
}  // namespace who

// The ranges of cell codes that are not open floor.
namespace furniture {
constexpr uint8_t kFirstCounter = 10, kLastCounter = 13;  // the bar counter and its sign
constexpr uint8_t kTronTable = 14;
constexpr uint8_t kFirstTrack = 15, kLastTrack = 21;  // the chicken track and its rail
constexpr uint8_t kLastTable = 30;                    // 22..30: plain tables
}  // namespace furniture

// The exit's gap in the wall, just below the floor's bottom row.
namespace doorway {
constexpr int kRow = 15, kLeftCol = 57, kRightCol = 58;
}

}  // namespace kiv::bar
