// The keys of the floor: walking, the menu and the plasma cannon.
#include "bar/Bar.h"
#include "bar/Views.h"
#include "kit/Kit.h"
#include "term/Input.h"
#include "term/Output.h"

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

uint8_t Bar::StepKey() const {
  switch (moveDirection) {
    case Move::Up: return dir::kUp;
    case Move::Left: return dir::kLeft;
    case Move::Right: return dir::kRight;
    case Move::Down: return dir::kDown;
    default: return 0;
  }
}

void Bar::TryMove(Move m) {
  moveDirection = m;
  Step s = StepOf(m);
  int c = player.col - FloorMap::kScreenColOffset + s.dc;
  int r = player.row - FloorMap::kScreenRowOffset + s.dr;
  if (!FloorMap::Inside(c, r) || !FloorMap::Walkable(map.At(c, r))) {
    if (bump_) bump_(*this, c, r);
    return;
  }
  // Forget the player: the cell left behind is drawn again after the face.
  if (previous.col != 0) screen.DrawCell(previous.col - FloorMap::kScreenColOffset,
                                         previous.row - FloorMap::kScreenRowOffset);
  previous = player;
  player.col += s.dc;
  player.row += s.dr;
  screen.DrawPlayer(player, previous);
}

void Bar::FirePlasmaCannon() {
  if (!flags.plasmaCannonBought) return;
  for (int i = 0; i < 100; ++i) {
    int col = Random(79) + 1;
    int row = Random(24) + 1;
    kit.output.MoveCursor(col, row);
    writer.Write("`0O");
  }
}

void Bar::HandleFloorKey() {
  uint8_t key = writer.WaitForUpperKey();
  switch (key) {
    case dir::kUp: TryMove(Move::Up); return;
    case dir::kLeft: TryMove(Move::Left); return;
    case dir::kRight: TryMove(Move::Right); return;
    case dir::kDown: TryMove(Move::Down); return;
    // The arrow keys walk too, as every caller expects.
    case term::key::kUp: TryMove(Move::Up); return;
    case term::key::kLeft: TryMove(Move::Left); return;
    case term::key::kRight: TryMove(Move::Right); return;
    case term::key::kDown: TryMove(Move::Down); return;
    case 'Q': flags.quitRequested = true; return;
    case 'V': StatisticsView(*this); return;
    case 'R': Redraw(); return;
    case 'H': HelpView(*this); return;
    case 'P': FirePlasmaCannon(); return;
    default: return;
  }
}

}  // namespace kiv::bar
