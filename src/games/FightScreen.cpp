#include "games/FightScreen.h"

#include "bar/Scene.h"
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

std::string HealthText(int h) { return "`%" + util::PadLeft(util::CutToWidth(util::WithSeparators(h), 3), 3); }
}  // namespace

void FightScreen::SetUp() {
  bar::GameScreen& out = scene_;
  out.ClearScreen();
  scene_.ShowSection("FIGHT");
  out.MoveCursor(kNameCol, kNameRow);
  scene_.Write("`0" + opponent_);
  const bar::VisitFlags& f = scene_.Flags();
  const bool carried[] = {true, f.knifeCarried, f.gunCarried, f.rhinoBombCarried};
  int row = kMenuRow;
  for (size_t i = 0; i < kWeapons.size(); ++i) {
    if (!carried[i]) continue;
    out.MoveCursor(kMenuCol, row++);
    scene_.Write(kWeapons[i].menu);
  }
  out.MoveCursor(kMenuCol, row);
  scene_.Write("`9[`!R`9]un");
}

void FightScreen::Healths(int you, int them) {
  bar::GameScreen& out = scene_;
  out.MoveCursor(kPlayerHealthCol, kHealthRow);
  scene_.Write(HealthText(you));
  out.MoveCursor(kOpponentHealthCol, kHealthRow);
  scene_.Write(HealthText(them));
}

void FightScreen::PlayerFires(const Weapon& w) {
  scene_.ShowUpper("`!You `9fire off a `#" + std::string(w.name) + " `9right at `0" + opponent_);
  Fly(w.outbound, kRightFrom, kRightTo);
  scene_.MoveCursor(kOpponentMarkCol, kShotRow);
  scene_.Write("`#/`@^|^`#\\");
}

void FightScreen::OpponentFires(const Weapon& w) {
  scene_.ShowUpper("`0" + opponent_ + " `9fires off a `#" + std::string(w.name) + " `9right at `!You!");
  Fly(w.inbound, kLeftFrom, kLeftTo);
  scene_.MoveCursor(kPlayerMarkCol, kShotRow);
  scene_.Write("`$/`9^|^`$\\");
}

// One column a step, a hundredth apart; the blank written beside the shot
// wipes what the step before left behind.
void FightScreen::Fly(std::string_view shot, int from, int to) {
  bar::GameScreen& out = scene_;
  const int step = from <= to ? 1 : -1;
  for (int col = from;; col += step) {
    if (step > 0) {
      out.MoveCursor(col - 1, kShotRow);
      scene_.Write(" " + std::string(shot));
    } else {
      out.MoveCursor(col, kShotRow);
      scene_.Write(std::string(shot) + " ");
    }
    scene_.Pause(kStepPause);
    if (col == to) break;
  }
}

void FightScreen::Damage(int d) {
  scene_.ShowUpper("`4POW!  `$" + util::WithSeparators(d) + " `9damage done!");
  scene_.Pause(kBlowPause);
}

}  // namespace kiv::games
