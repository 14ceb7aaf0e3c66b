#pragma once
// The bar's floor: 59 x 14 cells, built anew for every visit with its fixed
// counter, tables and door and its randomly placed machine, track and seats.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::platform {
class Random;
}

namespace kiv::bar {

namespace cell {
constexpr uint8_t kDoorway = 32, kCounter = 10, kSignB = 11, kSignA = 12, kSignR = 13,
                  kMachine = 14, kTrack = 15, kRail = 16, kRailLeft = 17, kRailRight = 18,
                  kTrackM = 19, kTrackC = 20, kTrackR = 21, kTable = 22, kTableLower = 23,
                  kTableLeft = 24, kTableRight = 25, kTableUpper = 26, kFloor = 219;
constexpr uint8_t kLastBlocking = 30;
}  // namespace cell

struct MapPos {
  int col = 0, row = 0;
  bool operator==(const MapPos&) const = default;
};

class FloorMap {
 public:
  static constexpr int kCols = 59, kRows = 14;
  static constexpr int kSeats = 31;
  // Screen place of map cell (1, 1).
  static constexpr int kScreenColOffset = 10, kScreenRowOffset = 6;

  void Build(platform::Random& random);
  uint8_t At(int col, int row) const;  // 0 outside the floor
  void Set(int col, int row, uint8_t code);
  static bool Inside(int col, int row) { return col >= 1 && col <= kCols && row >= 1 && row <= kRows; }
  static bool Walkable(uint8_t code) { return code > cell::kLastBlocking; }
  // Where character k (1..9) sits this visit.
  MapPos CharacterPlace(int k) const { return places_[k - 1]; }
  static MapPos Seat(int n);  // seat 1..31

  // The bar-coded text that draws one cell code: its colour codes and its
  // glyph, held without the heap (a row draws eighty of them).
  struct CellText {
    std::array<char, 6> bytes{};
    uint8_t size = 0;
    std::string_view View() const { return {bytes.data(), size}; }
  };
  static CellText Glyph(uint8_t code);

 private:
  std::array<uint8_t, kCols * kRows> cells_{};
  std::array<MapPos, 9> places_{};
};

}  // namespace kiv::bar
