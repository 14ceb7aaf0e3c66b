#pragma once
// The caller's face on the floor: where it stands, the cell it left, the
// step that brought it there, and walking, which hands a step into
// anything that is not floor to the bump handler instead.
#include <cstdint>
#include <functional>
#include <utility>

#include "bar/BarScreen.h"
#include "bar/FloorMap.h"
#include "bar/VisitFlags.h"

namespace kiv::bar {

class Floor {
 public:
  // Called with the map cell the face tried to enter; the face stays.
  using Bump = std::function<void(int col, int row)>;

  Floor(const FloorMap& map, BarScreen& screen, Bump bump)
      : map_(map), screen_(screen), bump_(std::move(bump)) {}

  // At the door, with no cell left behind.
  void Enter();
  void TryMove(Move m);
  // Puts the face at a screen place without walking or drawing.
  void StandAt(ScreenPos at) { face_ = at; }
  // Takes a step's direction as if the face had just made it.
  void SetLastMove(Move m) { moved_ = m; }

  ScreenPos At() const { return face_; }
  ScreenPos LeftBehind() const { return left_; }
  Move LastMove() const { return moved_; }
  uint8_t StepKey() const;  // the last step's direction code, 0 for none

  // The bar screen with the face on it; the cell above the face again.
  void Draw();
  void RedrawAbove();

  static constexpr ScreenPos kDoor{67, 20};

 private:
  const FloorMap& map_;
  BarScreen& screen_;
  Bump bump_;
  ScreenPos face_ = kDoor;
  ScreenPos left_{0, 0};
  Move moved_ = Move::None;
};

}  // namespace kiv::bar
