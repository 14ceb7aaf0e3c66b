// The keys of the floor: walking, the menu and the plasma cannon.
#include "bar/Bar.h"
#include "bar/Views.h"
#include "kit/Kit.h"
#include "term/Input.h"
#include "term/Output.h"

namespace kiv::bar {

// Leaves a hundred marks at drawn places; the + 1 is there because screen places count from 1.
// Nothing is drawn again afterwards, so the marks stay until something covers them, such as the
// redraw on R.
void Bar::FirePlasmaCannon() {
  if (!flags_.plasmaCannonBought) return;
  for (int i = 0; i < 100; ++i) {
    int col = Random(79) + 1;
    int row = Random(24) + 1;
    kit_.output.MoveCursor(col, row);
    writer_.Write("`0O");
  }
}

// Waits for one key and acts on it once. Letters arrive in upper case, so one case each is enough,
// and a key not listed is dropped.
void Bar::HandleFloorKey() {
  uint8_t key = writer_.WaitForUpperKey();
  switch (key) {
    case dir::kUp: floor_.TryMove(Move::Up); return;
    case dir::kLeft: floor_.TryMove(Move::Left); return;
    case dir::kRight: floor_.TryMove(Move::Right); return;
    case dir::kDown: floor_.TryMove(Move::Down); return;
    // The arrow keys walk too, as every caller expects.
    case term::key::kUp: floor_.TryMove(Move::Up); return;
    case term::key::kLeft: floor_.TryMove(Move::Left); return;
    case term::key::kRight: floor_.TryMove(Move::Right); return;
    case term::key::kDown: floor_.TryMove(Move::Down); return;
    // Only raises the flag; the visit goes on until that flag is read elsewhere.
    case 'Q': flags_.quitRequested = true; return;
    case 'V': StatisticsView(*this); return;
    case 'R': Redraw(); return;
    case 'H': HelpView(*this); return;
    case 'P': FirePlasmaCannon(); return;
    default: return;
  }
}

}  // namespace kiv::bar
