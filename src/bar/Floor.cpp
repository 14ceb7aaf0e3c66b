/*
 * Walks the caller's face over the floor map. The face is kept in screen places, while the map and
 * DrawCell count from the floor's own corner, so the offsets come off first: the door at 67, 20 is
 * map cell 57, 14.
 */
#include "bar/Floor.h"

#include "bar/BarWriter.h"

namespace kiv::bar {

namespace {
struct Step {
  int dc, dr;
};
Step StepOf(Move m) {
  switch (m) {
    case Move::Up: return {0, -1};
    case Move::Left: return {-1, 0};
    case Move::Right: return {1, 0};
    case Move::Down: return {0, 1};
    default: return {0, 0};
  }
}
}  // namespace

void Floor::Enter() {
  face_ = kDoor;
  // Column 0 tells TryMove that there is no old cell to draw again.
  left_ = {0, 0};
}

uint8_t Floor::StepKey() const {
  switch (moved_) {
    case Move::Up: return dir::kUp;
    case Move::Left: return dir::kLeft;
    case Move::Right: return dir::kRight;
    case Move::Down: return dir::kDown;
    default: return 0;
  }
}

void Floor::TryMove(Move m) {
  // Set before the bump check, so that the handler already finds this step in LastMove and StepKey
  // although the face stays.
  moved_ = m;
  Step s = StepOf(m);
  int c = face_.col - FloorMap::kScreenColOffset + s.dc;
  int r = face_.row - FloorMap::kScreenRowOffset + s.dr;
  if (!FloorMap::Inside(c, r) || !FloorMap::Walkable(map_.At(c, r))) {
    bump_(c, r);
    return;
  }
  // Forget the face: the cell left behind is drawn again after it.
  if (left_.col != 0) screen_.DrawCell(left_.col - FloorMap::kScreenColOffset, left_.row - FloorMap::kScreenRowOffset);
  left_ = face_;
  face_.col += s.dc;
  face_.row += s.dr;
  screen_.DrawPlayer(face_, left_);
}

void Floor::Draw() { screen_.Draw(face_, left_); }

void Floor::RedrawAbove() {
  screen_.DrawCell(face_.col - FloorMap::kScreenColOffset, face_.row - 1 - FloorMap::kScreenRowOffset);
}

}  // namespace kiv::bar
