/*
 * Draws a duel as text at fixed cells and keeps no healths or turns itself, so the caller passes
 * the numbers in. SetUp has to come first, because it clears the screen that the other methods
 * draw over. A shot is announced on the upper line, flown along one row by Fly, and followed by
 * the mark of the hit.
 */
#include "games/FightScreen.h"
#include "bar/Dialogue.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"

#include "util/Text.h"

namespace kiv::games {

namespace {
constexpr int kShotRow = 11;
// The player's shot flies right, the opponent's left; each blow leaves its
// mark on the one hit.
constexpr int kRightFrom = 13, kRightTo = 68, kLeftFrom = 66, kLeftTo = 9;
constexpr int kOpponentMarkCol = 68, kPlayerMarkCol = 8;
constexpr int kPlayerHealthCol = 8, kOpponentHealthCol = 69, kHealthRow = 15;
constexpr int kNameCol = 69, kNameRow = 14;
constexpr int kMenuCol = 34, kMenuRow = 17;
constexpr int kStepPause = 1, kBlowPause = 50;  // hundredths

// Padding to three cells lets a fall from 100 to 99 overwrite the old first digit with a blank.
std::string HealthText(int h) { return "`%" + util::PadLeft(util::CutToWidth(util::WithSeparators(h), 3), 3); }
}  // namespace

void FightScreen::SetUp() {
  screen_.ClearScreen();
  screen_.ShowSection("FIGHT");
  screen_.MoveCursor(kNameCol, kNameRow);
  screen_.Write("`0" + opponent_);
  const bar::VisitFlags& f = books_.Flags();
  // Same order as kWeapons, since SetUp reads both with one index; the fist is there whatever the
  // flags say.
  const bool carried[] = {true, f.knifeCarried, f.gunCarried, f.rhinoBombCarried};
  int row = kMenuRow;
  for (size_t i = 0; i < kWeapons.size(); ++i) {
    // A weapon not carried uses up no row: with only the gun, the fist stands on row 17, the gun
    // on 18 and the run entry on 19.
    if (!carried[i]) continue;
    screen_.MoveCursor(kMenuCol, row++);
    screen_.Write(kWeapons[i].menu);
  }
  screen_.MoveCursor(kMenuCol, row);
  screen_.Write("`9[`!R`9]un");
}

void FightScreen::Healths(int you, int them) {
  screen_.MoveCursor(kPlayerHealthCol, kHealthRow);
  screen_.Write(HealthText(you));
  screen_.MoveCursor(kOpponentHealthCol, kHealthRow);
  screen_.Write(HealthText(them));
}

void FightScreen::PlayerFires(const Weapon& w) {
  talk_.ShowUpper("`!You `9fire off a `#" + std::string(w.name) + " `9right at `0" + opponent_);
  Fly(w.outbound, kRightFrom, kRightTo);
  screen_.MoveCursor(kOpponentMarkCol, kShotRow);
  screen_.Write("`#/`@^|^`#\\");
}

void FightScreen::OpponentFires(const Weapon& w) {
  talk_.ShowUpper("`0" + opponent_ + " `9fires off a `#" + std::string(w.name) + " `9right at `!You!");
  Fly(w.inbound, kLeftFrom, kLeftTo);
  screen_.MoveCursor(kPlayerMarkCol, kShotRow);
  screen_.Write("`$/`9^|^`$\\");
}

// One column a step, a hundredth apart; the blank written beside the shot
// wipes what the step before left behind.
void FightScreen::Fly(std::string_view shot, int from, int to) {
  const int step = from <= to ? 1 : -1;
  for (int col = from;; col += step) {
    // Flying right, the trail is on the left, so the write starts a column early: the first blank
    // lands on column 12.
    if (step > 0) {
      screen_.MoveCursor(col - 1, kShotRow);
      screen_.Write(" " + std::string(shot));
    } else {
      screen_.MoveCursor(col, kShotRow);
      screen_.Write(std::string(shot) + " ");
    }
    screen_.Pause(kStepPause);
    // Tested after drawing, so the end column is drawn too: 13 to 68 makes 56 steps.
    if (col == to) break;
  }
}

void FightScreen::Damage(int d) {
  talk_.ShowUpper("`4POW!  `$" + util::WithSeparators(d) + " `9damage done!");
  screen_.Pause(kBlowPause);
}

}  // namespace kiv::games
