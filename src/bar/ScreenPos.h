#pragma once
// A place on the 80 x 25 screen, column and row from 1.
namespace kiv::bar {

struct ScreenPos {
  int col = 0, row = 0;  // col 0 = none
  bool operator==(const ScreenPos&) const = default;
};

}  // namespace kiv::bar
